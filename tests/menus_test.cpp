// The menu screens on the real form: what each entry routine creates, in
// which order and at which depth (ties are broken by creation order), help
// paging, the options screen's one-frame lag and the game-over delay.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/highlights.h"
#include "test_support.h"

namespace grostan {
namespace {

using Built = std::vector<std::pair<std::string, int>>;  // picture and Z, in creation order

// Fixture around a headless game. form is a reference into it, and it is valid because game is
// declared first and so constructed first.
class Menus : public ::testing::Test {
protected:
    // Both sprite kinds that carry a picture report its name. Any other kind shows as "?", so an
    // unexpected sprite stands out in a failure.
    static std::string PictureOf(TSprite* s) {
        if (auto* image = dynamic_cast<TImageSprite*>(s)) return image->Image->Name();
        if (auto* background = dynamic_cast<TBackgroundSprite*>(s)) return background->Image->Name();
        return "?";
    }
    // Lists live sprites in engine child order with their depth. Letters and digits can be left
    // out, since most screen expectations omit their text.
    Built Sprites(bool includeText = true) {
        Built out;
        for (int i = 0; i < form.SpriteEngine.ChildCount(); ++i) {
            TSprite* s = form.SpriteEngine.Child(i);
            // Dead sprites are skipped, so only live sprites are compared.
            if (s->IsDead || (!includeText && (dynamic_cast<Bukva*>(s) || dynamic_cast<Cifra*>(s)))) continue;
            out.emplace_back(PictureOf(s), s->Z());
        }
        return out;
    }
    // dynamic_cast matches T and anything derived from it, kept in engine order.
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        for (int i = 0; i < form.SpriteEngine.ChildCount(); ++i)
            if (auto* s = dynamic_cast<T*>(form.SpriteEngine.Child(i)); s && !s->IsDead) out.push_back(s);
        return out;
    }
    // One frame is taken as 30 ms of the headless game's time.
    void Frame() { game.Run(30); }

    test::HeadlessGame game;
    TMainForm& form = game.form;
};

// Screens are entered one after another on the same form, so each entry must replace every sprite
// of the screen before. The expected lists are in creation order, which also breaks ties of equal
// depth.
TEST_F(Menus, EachScreenBuildsItsSpritesInOrderAndDepth) {
    struct Case {
        TGameScreen screen;
        Built built;
    };
    const Case cases[]{
        {gsSplash, {{"Splash Screen", 0}}},
        {gsMainMenu, {{"pricel_anim", 804}, {"menu", 0}}},
        {gsHelp, {{"pricel_anim", 804}, {"help1", 0}, {"fon_all", -1}, {"fon_help", 0}, {"Help1", 1}}},
        {gsOptions, {{"pricel_anim", 804}, {"fon_all", -1}, {"fon_options", 0}, {"Bukva_prefix", 800}}},
        {gsHighScores, {{"pricel_anim", 804}, {"fon_all", -1}, {"fon_high_scores", 0}}},
        {gsExitConfirm, {{"pricel_anim", 804}, {"SceneExit", -1}}},
        {gsGameOver, {{"bgGameOver", -1}}},
    };
    for (const auto& c : cases) {
        form.SetScreen(c.screen);
        // Text is kept only for the options screen, whose list includes the Bukva_prefix cursor at
        // depth 800.
        EXPECT_EQ(Sprites(c.screen == gsOptions), c.built) << c.screen;
    }
}

// Child 1 is the page's small picture and child 4 its Help page picture. A click after moving to
// (500, 480) goes forward, and after moving to (270, 480) it goes back.
TEST_F(Menus, HelpPagesShowTheirPicturesAndPagingStopsAtOneAndFour) {
    const std::pair<const char*, int> small[]{{"help1", 391}, {"help2", 402}, {"help3", 391}, {"help4", 391}};
    form.SetScreen(gsMainMenu);
    form.SetScreen(gsHelp);
    for (int page = 1; page <= 4; ++page) {
        ASSERT_EQ(form.Menus.HelpPage, page);
        const auto built = Sprites();
        EXPECT_EQ(built[1].first, small[page - 1].first);
        EXPECT_EQ(built[4].first, "Help" + std::to_string(page));
        auto* picture = dynamic_cast<TImageSprite*>(form.SpriteEngine.Child(1));
        EXPECT_DOUBLE_EQ(picture->X, small[page - 1].second);
        EXPECT_DOUBLE_EQ(picture->Y, 279);
        // The click's own coordinates are zero: what it hits is decided by the last mouse move.
        form.DXDrawMouseMove({}, 500, 480);
        form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);  // next page
    }
    EXPECT_EQ(form.Menus.HelpPage, 4);
    TSprite* first = form.SpriteEngine.Child(0);
    form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);
    EXPECT_EQ(form.SpriteEngine.Child(0), first) << "page 4: the screen is not rebuilt";
    form.DXDrawMouseMove({}, 270, 480);
    for (int i = 0; i < 5; ++i) form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);
    // Five back clicks from page 4 stop at page 1 rather than going below it.
    EXPECT_EQ(form.Menus.HelpPage, 1);
    form.SetScreen(gsMainMenu);
    form.Menus.HelpPage = 3;
    form.SetScreen(gsMainMenu);
    EXPECT_EQ(form.Menus.HelpPage, 1) << "the main menu always sends help to page 1";
}

TEST_F(Menus, HighScoreRowsAreWrittenAtTheirExactHeights) {
    // The escape is split from the 7 because "\xE07" would be read as one hex escape. Row 4 gets a
    // two-character name and a one-digit score.
    form.HighScores[3] = {"\xE0" "7", 0};  // "а7", score 0
    form.SetScreen(gsHighScores);
    // These are the heights of the ten rows, shared by the score column at X 545 and the name
    // column at X 225.
    const int rowY[]{150, 185, 220, 253, 285, 315, 345, 375, 405, 433};
    std::vector<double> scoreRows, nameRows;
    for (Cifra* digit : Live<Cifra>()) {
        EXPECT_DOUBLE_EQ(digit->FScale, 1.5);
        EXPECT_EQ(digit->Image->Name().rfind("Health_", 0), 0u);
        if (digit->X == 545) scoreRows.push_back(digit->Y);
    }
    for (Bukva* letter : Live<Bukva>())
        if (letter->X == 225) nameRows.push_back(letter->Y);
    EXPECT_EQ(scoreRows, std::vector<double>(std::begin(rowY), std::end(rowY)));
    EXPECT_EQ(nameRows, std::vector<double>(std::begin(rowY), std::end(rowY)));
    // Row 1 "3000": four digits advancing by two thirds of their 8-pixel width; row 4 "0": one digit.
    EXPECT_EQ(Live<Cifra>().size(), 4u + 4 + 4 + 1 + 4 + 3 + 3 + 3 + 3 + 3);
    // Worked: the fourth digit of "3000" sits 3 × 8 / 1.5 = 16 pixels right of 545, at 561.
    EXPECT_DOUBLE_EQ(Live<Cifra>()[3]->X, 545 + 3 * 8 / 1.5);
    EXPECT_EQ(Live<Bukva>()[16]->Image->Name(), "Bukva_77");
}

TEST_F(Menus, OptionsShowTypedTextAndSettingsOneFrameLate) {
    form.Edit1.Text = "\xE0";  // "а"
    form.SetScreen(gsOptions);
    EXPECT_FALSE(form.GamegoEdit.Checked) << "a field with text opens outside edit mode";
    Frame();
    const auto letters = [&] {
        std::string text;
        // substr(6) drops the six characters of "Bukva_", so the cursor's picture reads as
        // "prefix" after the typed letters.
        for (Bukva* b : Live<Bukva>()) text += b->Image->Name().substr(6);
        return text;
    };
    const auto marks = [&] {
        std::vector<std::string> names;
        for (TMenu* m : Live<TMenu>()) names.push_back(m->Image->Name());
        return names;
    };
    EXPECT_EQ(marks(), (std::vector<std::string>{"Options_window_mode", "Options_sound_on", "Options_music_on"}));
    form.GamegoEdit.Checked = true;
    // Edit mode is switched on by hand because the field opened outside it, so the key reaches the
    // text.
    form.FormKeyPress(0xE1);  // "б"
    Frame();
    EXPECT_EQ(letters(), "\xE0prefix") << "this frame still writes the old text";
    Frame();
    EXPECT_EQ(letters(), "\xE0\xE1prefix");

    form.DXDrawMouseMove({}, 450, 240);
    form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);  // music off
    EXPECT_FALSE(form.GameMusic.Checked);
    EXPECT_EQ(marks()[2], "Options_music_on") << "the mark changes with the next frame";
    Frame();
    EXPECT_EQ(marks()[2], "Options_music_off");
    // There are still three marks: the music mark is replaced, not added.
    EXPECT_EQ(marks().size(), 3u);
}

// Music (y 240) and sound (y 330) turn on at x 350 and off at x 450; full screen (y 150) turns on
// at x 500 and off at x 300. A second click on the current choice leaves it unchanged, so a choice
// sets the option rather than toggling it.
TEST_F(Menus, OptionChoicesActOnlyWhenTheyChangeTheSetting) {
    form.SetScreen(gsOptions);
    struct Case {
        int x, y;
        const TMenuItem* item;
        bool after;
    };
    const Case cases[]{{350, 240, &form.GameMusic, true},  {450, 240, &form.GameMusic, false},
                       {450, 240, &form.GameMusic, false}, {350, 240, &form.GameMusic, true},
                       {450, 330, &form.GameSound, false}, {450, 330, &form.GameSound, false},
                       {350, 330, &form.GameSound, true},  {500, 150, &form.GameFullScreen, true},
                       {300, 150, &form.GameFullScreen, false}};
    for (const auto& c : cases) {
        form.DXDrawMouseMove({}, c.x, c.y);
        form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);
        EXPECT_EQ(c.item->Checked, c.after) << c.item->Caption << " " << c.x;
    }
    form.GamegoEdit.Checked = false;
    // Edit mode is cleared first, so the click at (400, 420) is seen turning it on.
    form.DXDrawMouseMove({}, 400, 420);
    form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);
    EXPECT_TRUE(form.GamegoEdit.Checked) << "the text field turns edit mode on";
}

// Scores 100 and 150 lie on either side of the qualifying point. After 4950 ms nothing shows.
// After 5050 ms the delay is over and Timer1 is off, and the name panel and its crosshair appear
// only for 150.
TEST_F(Menus, GameOverShowsTheNamePanelAfterFiveSecondsWhenTheScoreQualifies) {
    for (const int score : {100, 150}) {
        form.SetScreen(gsGameOver);
        // FScore is set after the screen is entered, so the qualifying check uses the score at the
        // end of the delay.
        form.FScore = score;
        game.Run(4950);
        EXPECT_TRUE(Live<TEnter_Name>().empty());
        game.Run(100);
        EXPECT_FALSE(form.Timer1.Enabled());
        EXPECT_EQ(Live<TEnter_Name>().size(), score > 100 ? 1u : 0u) << score;
        EXPECT_EQ(Live<Pricel>().size(), score > 100 ? 1u : 0u) << score;
        EXPECT_EQ(form.GameEnterName.Checked, score > 100);
    }
    auto* panel = Live<TEnter_Name>().front();
    EXPECT_EQ(panel->Z(), 0);
    // Worked: (800 - 8) / 2 = 396.
    EXPECT_DOUBLE_EQ(panel->X, (800 - 8) / 2.0);
    EXPECT_EQ(Live<TEnter_Name_Send>().size(), 1u);
    std::vector<std::string> score;
    for (Cifra* d : Live<Cifra>()) score.push_back(d->Image->Name());
    // The digits spell 150, the score of the last pass through the loop.
    EXPECT_EQ(score, (std::vector<std::string>{"Health_1", "Health_5", "Health_0"}));
    form.Edit2.Text = "\xE0\xE1";
    Frame();
    // One frame copies Edit2 into the player name and writes it: two letters plus the cursor,
    // starting at (180, 330).
    ASSERT_EQ(Live<Bukva>().size(), 3u) << "two letters and the cursor";
    EXPECT_DOUBLE_EQ(Live<Bukva>()[0]->X, 180);
    EXPECT_DOUBLE_EQ(Live<Bukva>()[0]->Y, 330);
    EXPECT_EQ(form.FPlayerName, "\xE0\xE1");
}

TEST_F(Menus, MenuCrosshairCentresOnTheMouseWithinTheSurface) {
    form.SetScreen(gsMainMenu);
    struct Case {
        int mx, my;
        double x, y;
    };
    // Worked: the pointer sits 4 pixels up and left of the mouse, so (400, 300) gives (396, 296).
    // It is held within 1..792 and 1..592, so (5, 3) gives (1, 1) because 3 - 4 would fall below
    // 1, and (900, 700) gives (792, 592).
    for (const Case c : {Case{400, 300, 396, 296}, Case{0, 0, 1, 1}, Case{900, 700, 792, 592}, Case{5, 3, 1, 1}}) {
        form.DXDrawMouseMove({}, c.mx, c.my);
        Frame();
        Pricel* pointer = Live<Pricel>().front();
        EXPECT_DOUBLE_EQ(pointer->X, c.x) << c.mx;
        EXPECT_DOUBLE_EQ(pointer->Y, c.y) << c.my;
    }
}

}  // namespace
}  // namespace grostan
