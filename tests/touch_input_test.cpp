// Play by touch: a finger lands on the button it nearly covers (the nearest
// one where two are close), a mouse keeps the exact rectangles; the send
// mark keeps still under a finger that is typing; the pause sign and the
// controls page name the touch controls once the player plays by touch.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/layout.h"
#include "game/sprites.h"
#include "game/touch_targets.h"
#include "test_support.h"

namespace grostan {
namespace {

using layout::HotRect;

struct TargetCase {
    const char* what;
    int x, y;
    std::optional<TouchPoint> lands;
};

TEST(TouchTarget, ATapReachesTheNearestButtonWithinTheMargin) {
    // Two buttons one above the other, 20 pixels apart, as the name field and the send mark are.
    constexpr HotRect buttons[]{{100, 200, 100, 140}, {100, 160, 160, 180}};
    const int m = kTouchMargin;
    const TargetCase cases[]{
        {"on a button", 150, 120, TouchPoint{150, 120}},
        {"on its edge", 200, 140, TouchPoint{200, 140}},
        {"left of it, within the margin", 100 - m, 120, TouchPoint{100, 120}},
        {"one pixel beyond the margin", 99 - m, 120, std::nullopt},
        {"above, within the margin", 150, 100 - m, TouchPoint{150, 100}},
        {"diagonally off the corner, within the margin both ways", 200 + m, 140 + m, TouchPoint{200, 140}},
        {"between the two, nearer the upper", 130, 149, TouchPoint{130, 140}},
        {"between the two, nearer the lower", 130, 151, TouchPoint{130, 160}},
        {"halfway: the first listed", 130, 150, TouchPoint{130, 140}},
        {"right of the lower, nearer the upper", 180, 150, TouchPoint{180, 140}},
        {"right of the lower, beyond the upper's reach", 180, 165, TouchPoint{160, 165}},
        {"far from both", 500, 500, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = TouchTarget(buttons, c.x, c.y);
        ASSERT_EQ(got.has_value(), c.lands.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->x, c.lands->x) << c.what;
        EXPECT_EQ(got->y, c.lands->y) << c.what;
    }
    EXPECT_FALSE(TouchTarget({}, 10, 10)) << "a screen without buttons";
}

class TouchInput : public ::testing::Test {
protected:
    // As the page sends a tap: the pointer moves there, presses and lets go.
    void Tap(int x, int y, bool touch = true) {
        HostEvent e;
        e.shift.Touch = touch;
        e.x = x;
        e.y = y;
        e.type = HostEvent::Type::kMouseMove;
        game.Send(e);
        e.type = HostEvent::Type::kMouseDown;
        game.Send(e);
        e.type = HostEvent::Type::kMouseUp;
        game.Send(e);
    }
    void Key(uint16_t key, bool touch) {
        HostEvent e;
        e.type = HostEvent::Type::kKeyDown;
        e.key = key;
        e.shift.Touch = touch;
        game.Send(e);
    }
    void StartPlaying() {
        form.SetScreen(gsGame);
        for (int i = 0; i < 200 && form.Play.LevelIntro; ++i) game.Run(100);
        ASSERT_FALSE(form.Play.LevelIntro);
    }
    bool Shows(std::string_view picture) {
        for (int i = 0; i < form.SpriteEngine.ChildCount(); ++i)
        {
            const TSprite* s = form.SpriteEngine.Child(i);
            const TPictureCollectionItem* image = nullptr;
            if (auto* sprite = dynamic_cast<const TImageSprite*>(s)) image = sprite->Image;
            if (auto* background = dynamic_cast<const TBackgroundSprite*>(s)) image = background->Image;
            if (!s->IsDead && image && image->Name() == picture) return true;
        }
        return false;
    }

    test::HeadlessGame game;
    TMainForm& form = game.form;
};

struct NearTapCase {
    TGameScreen screen;
    int x, y;  // just outside a button
    TGameScreen afterTouch;
};

TEST_F(TouchInput, AFingerJustOutsideAButtonPressesItWhereAMouseMisses) {
    const NearTapCase cases[]{
        {gsMainMenu, 400, 28, gsGame},             // start, 3 above it
        {gsMainMenu, 300, 186, gsHelp},            // help, 12 below it
        {gsMainMenu, 400, 280, gsOptions},         // options, 14 below; high scores 20 further
        {gsMainMenu, 400, 296, gsHighScores},      // high scores, 4 above; options 30 away
        {gsMainMenu, 330, 540, gsExitConfirm},     // exit, 14 below
        {gsHelp, 388, 520, gsMainMenu},            // back, 16 below
        {gsOptions, 388, 525, gsMainMenu},         // back, 21 below
        {gsHighScores, 388, 460, gsMainMenu},      // back, 6 above
        {gsExitConfirm, 500, 410, gsMainMenu},     // no, 9 below
        {gsMainMenu, 400, 570, gsMainMenu},        // 44 below exit: nothing near
    };
    for (const auto& c : cases) {
        for (const bool touch : {false, true}) {
            form.SetScreen(c.screen);
            Tap(c.x, c.y, touch);
            const TGameScreen expected = touch ? c.afterTouch : c.screen;
            EXPECT_EQ(form.FScreen, expected) << c.screen << " " << c.x << "," << c.y << (touch ? " touch" : " mouse");
        }
    }
}

TEST_F(TouchInput, TheLeaveGameQuestionAndTheOptionsAnswerANearTap) {
    StartPlaying();
    Key(kKeyEsc, true);
    ASSERT_TRUE(form.GameMainExit.Checked);
    Tap(480, 390);  // "no", 12 below it
    EXPECT_FALSE(form.GameMainExit.Checked);

    form.SetScreen(gsOptions);
    ASSERT_TRUE(form.GameMusic.Checked);
    Tap(470, 220);  // music off, 6 above
    EXPECT_FALSE(form.GameMusic.Checked);
    Tap(350, 265);  // music on, 7 below
    EXPECT_TRUE(form.GameMusic.Checked);
}

TEST_F(TouchInput, AShotByTouchGoesExactlyWhereTheFingerIs) {
    StartPlaying();
    Tap(226 - 10, 31);  // where the main menu's start button would pull a tap
    EXPECT_EQ(form.Shell.MouseX, 216);
    EXPECT_EQ(form.Shell.MouseY, 31);
}

TEST_F(TouchInput, TheSendMarkKeepsStillUnderAFingerThatIsTyping) {
    form.SetScreen(gsGameOver);
    form.FScore = 150;
    game.Run(5050);
    ASSERT_TRUE(form.GameEnterName.Checked);
    ASSERT_TRUE(form.GamegoEdit.Checked);
    ASSERT_TRUE(form.GameSendResult.Checked);
    form.Edit2.Text = "\xE0\xE1";
    Tap(180, 400);
    EXPECT_TRUE(form.GamegoEdit.Checked) << "typing goes on";
    EXPECT_TRUE(form.GameSendResult.Checked) << "the mark stays";
    Tap(180, 380);  // between the field and the mark, nearer the mark
    EXPECT_TRUE(form.GamegoEdit.Checked);
    EXPECT_TRUE(form.GameSendResult.Checked);

    Tap(700, 500);  // elsewhere: typing ends
    EXPECT_FALSE(form.GamegoEdit.Checked);
    Tap(180, 420);  // 8 below the mark, not typing: the mark goes
    EXPECT_FALSE(form.GameSendResult.Checked);

    form.GamegoEdit.Checked = true;  // a mouse keeps the desktop's rule
    Tap(180, 400, false);
    EXPECT_FALSE(form.GamegoEdit.Checked);
    EXPECT_TRUE(form.GameSendResult.Checked);
}

TEST_F(TouchInput, PauseSignAndControlsPageNameTheControlsOfTheLastInput) {
    for (const bool touch : {false, true}) {
        form.SetScreen(gsMainMenu);
        Tap(400, 150, touch);  // help
        ASSERT_EQ(form.FScreen, gsHelp);
        Tap(505, 486, touch);  // next page
        EXPECT_TRUE(Shows(touch ? layout::kHelpPageTouch[1] : layout::kHelpPage[1])) << touch;
        EXPECT_TRUE(Shows(layout::kHelpPage[1]) != touch);

        StartPlaying();
        Key(kKeyP, touch);
        ASSERT_TRUE(form.GamePause.Checked);
        EXPECT_TRUE(Shows(touch ? layout::kPauseSignTouch : layout::kPauseSign)) << touch;
        Key(kKeyP, touch);
        EXPECT_FALSE(form.GamePause.Checked);
    }
    Key(kKeyP, false);  // a keyboard's key after touch play keeps the touch texts
    EXPECT_TRUE(Shows(layout::kPauseSignTouch));
}

TEST_F(TouchInput, TouchControlsKeepTheKeysRefusals) {
    form.SetScreen(gsGame);
    ASSERT_TRUE(form.Play.LevelIntro);
    Key(kKeyP, true);
    Key(kKeyEsc, true);
    EXPECT_FALSE(form.GamePause.Checked) << "no pause during the intro";
    EXPECT_FALSE(form.GameMainExit.Checked) << "no question during the intro";
    for (int i = 0; i < 200 && form.Play.LevelIntro; ++i) game.Run(100);
    Key(kKeyEsc, true);
    ASSERT_TRUE(form.GameMainExit.Checked);
    Key(kKeyP, true);
    EXPECT_FALSE(form.GamePause.Checked) << "no pause while the question is shown";
}

TEST_F(TouchInput, TheHostOffersItsPlayControlsOnlyWhileALevelIsOnScreen) {
    form.SetScreen(gsMainMenu);
    game.Run(100);
    EXPECT_TRUE(game.host.playControls.empty()) << "none before the first level";
    StartPlaying();
    Key(kKeyEsc, true);
    Tap(300, 382);  // "yes", 4 below it
    ASSERT_EQ(form.FScreen, gsMainMenu);
    game.Run(100);
    EXPECT_EQ(game.host.playControls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace grostan
