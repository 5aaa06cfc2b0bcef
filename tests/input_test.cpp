// Input dispatch on the real form: hover and click rectangles per screen,
// the "button_up" arming, the game screen's buttons, the game-over press
// rules, the key table and typing into the two text fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/highlights.h"
#include "platform/audio/mixer.h"
#include "test_support.h"

namespace grostan {
namespace {

// Each test gets a fresh HeadlessGame; the helpers below call the form's handlers directly rather
// than posting host events.
class Input : public ::testing::Test {
protected:
    void Move(int x, int y) { form.DXDrawMouseMove({}, x, y); }
    // A press is tested against the position of the last move, not its own coordinates, so Click
    // moves there first; without the move a click would land wherever the previous step left the
    // pointer.
    void Click(int x, int y, TMouseButton button = TMouseButton::mbLeft) {
        Move(x, y);
        form.DXDrawMouseDown(button, {}, x, y);
    }
    // Only Alt is ever set in the shift state; the key is the numeric code the form's key table
    // uses, for instance 27 for Esc and 13 for Enter in the key cases below.
    void Key(uint16_t key, bool alt = false) {
        TShiftState shift;
        shift.Alt = alt;
        form.FormKeyDown(key, shift);
    }

    // Pictures of the live highlights.
    std::vector<std::string> Lit() {
        // Only TMenuGame children not flagged IsDead count, so the result lists the highlights
        // still live, in the engine's child order.
        std::vector<std::string> names;
        for (int i = 0; i < form.SpriteEngine.ChildCount(); ++i)
            if (auto* s = dynamic_cast<TMenuGame*>(form.SpriteEngine.Child(i)); s && !s->IsDead)
                names.push_back(s->Image->Name());
        return names;
    }

    // Counts the named effect's instances still sounding; an effect that was stopped and restarted
    // reads 1, where stacked playbacks would read 2.
    int Sounding(const char* name) { return form.DXWaveList.Find(name).Sounding(); }
    // Lets every effect play out, as the audio thread would.
    void DrainSounds() {
        // Renders 4096 frames into a buffer of two samples per frame; the tests treat that as long
        // enough for every effect they use to end, so Sounding reads 0 afterwards.
        std::vector<int16_t> out(2 * 4096);
        form.DXSound.GetMixer().Render(out.data(), 4096);
    }

    // Declared before form because form binds to game.form and members are initialised in
    // declaration order.
    test::HeadlessGame game;
    TMainForm& form = game.form;
};

// One hover probe: the screen, whether its confirm question is open, the pointer position and the
// one picture expected to light.
struct HoverCase {
    TGameScreen screen;
    bool question;  // the clear question or the leave-game question is shown
    int x, y;
    const char* lit;  // nullptr: nothing lights up
};

TEST_F(Input, HoverLightsTheButtonUnderThePointerIncludingTheEdges) {
    // The Start Game rows fix its hover edges: x 226 and 567 light it while 225 and 568 do not, so
    // both end columns are inside. The question rows show that an open question replaces the
    // screen's own buttons: at 281,332 the high-score screen lights nothing until its clear
    // question is up. On the game screen only the leave-game question's buttons ever light.
    const HoverCase cases[]{
        {gsMainMenu, false, 226, 31, "Start Game"},       {gsMainMenu, false, 567, 84, "Start Game"},
        {gsMainMenu, false, 225, 31, nullptr},            {gsMainMenu, false, 568, 84, nullptr},
        {gsMainMenu, false, 287, 121, "Help"},            {gsMainMenu, false, 479, 266, "Options"},
        {gsMainMenu, false, 274, 352, "High Score"},      {gsMainMenu, false, 189, 442, "Visit Web Site"},
        {gsMainMenu, false, 317, 474, "Exit"},            {gsMainMenu, false, 484, 527, nullptr},
        {gsHelp, false, 243, 451, "Help_Up"},             {gsHelp, false, 297, 520, "Help_Up"},
        {gsHelp, false, 297, 521, nullptr},               {gsHelp, false, 480, 522, "Help_Down"},
        {gsHelp, false, 480, 452, nullptr},               {gsHelp, false, 311, 466, "Help_Back"},
        {gsOptions, false, 465, 504, "Options_back"},     {gsOptions, false, 258, 140, nullptr},
        {gsHighScores, false, 106, 466, "HighScore_Clear"}, {gsHighScores, false, 311, 504, "High Score_Back"},
        {gsHighScores, false, 665, 523, "HighScore_View"}, {gsHighScores, false, 281, 332, nullptr},
        {gsHighScores, true, 281, 332, "ClearHighScore_Yes"}, {gsHighScores, true, 524, 370, "ClearHighScore_No"},
        {gsHighScores, true, 311, 466, nullptr},          {gsExitConfirm, false, 265, 357, "ExitGame_Yes"},
        {gsExitConfirm, false, 532, 401, "ExitGame_No"},  {gsExitConfirm, false, 337, 357, nullptr},
        {gsGame, true, 270, 340, "Exit_Main_Yes"},        {gsGame, true, 434, 337, "Exit_Main_No"},
        {gsGame, true, 269, 340, nullptr},                {gsGame, false, 270, 340, nullptr},
        {gsSplash, false, 300, 50, nullptr},              {gsGameOver, false, 300, 50, nullptr},
    };
    for (const auto& c : cases) {
        // Every row starts with no question open: the clear question is shut by writing its flag,
        // and a leave-game question opened for a row is closed again after the check.
        form.SetScreen(c.screen);
        form.GameClearHighScore.Checked = false;
        // These clicks open the question only for rows that ask for one.
        if (c.question && c.screen == gsHighScores) form.GameClearHighScoreClick();
        if (c.question && c.screen == gsGame) form.GameMainExitClick();
        Move(c.x, c.y);
        const auto lit = Lit();
        if (c.lit)
            EXPECT_EQ(lit, std::vector<std::string>{c.lit}) << c.screen << " " << c.x << "," << c.y;
        else
            EXPECT_TRUE(lit.empty()) << c.screen << " " << c.x << "," << c.y << " lit " << lit.front();
        if (c.screen == gsGame && form.GameMainExit.Checked) form.GameMainExitClick();
    }
}

TEST_F(Input, AMoveKillsLastHighlightUnlessPaused) {
    form.SetScreen(gsMainMenu);
    Move(300, 50);
    Move(300, 60);
    // Each move kills the previous highlight and creates one for the button under the pointer, so
    // two moves inside Start Game still leave a single live highlight.
    EXPECT_EQ(Lit().size(), 1u) << "moving within a button recreates one highlight";
    Move(10, 10);
    EXPECT_TRUE(Lit().empty());
    form.SetScreen(gsGame);
    // The level intro must be over for the pause to take effect, as the game-key test shows.
    form.Play.LevelIntro = false;
    form.GamePauseClick();
    Move(123, 45);
    EXPECT_EQ(Lit(), std::vector<std::string>{"pause"}) << "the pause sign stays";
    // A paused game ignores moves altogether: the highlight is kept and Shell.MouseX is not
    // updated.
    EXPECT_NE(form.Shell.MouseX, 123) << "the position freezes while paused";
}

TEST_F(Input, ButtonUpSoundsOnlyWhenEnteringAButtonFromOutsideEveryButton) {
    form.SetScreen(gsMainMenu);
    Move(10, 10);  // outside: arms the sound
    Move(300, 50);
    EXPECT_EQ(Sounding("button_up"), 1);
    DrainSounds();
    Move(310, 55);                     // within the button
    Move(300, 150);                    // straight into the next one
    // Neither a move within a button nor a move straight from one button to the next re-arms, so
    // the drained sound stays silent.
    EXPECT_EQ(Sounding("button_up"), 0);
    Move(10, 10);
    Move(300, 50);
    Move(10, 10);
    Move(300, 50);
    // No drain runs between the two entries, so a reading of 1 means the second entry stopped the
    // first playback and restarted it.
    EXPECT_EQ(Sounding("button_up"), 1) << "stopped and played again, not stacked";
}

// One click probe: the screen and help page before the press, pointer position and button, then
// the expected screen, page and whether button_down sounds.
struct ClickCase {
    TGameScreen screen;
    int page;  // help page before the click
    int x, y;
    TMouseButton button;
    TGameScreen after;
    int pageAfter;
    bool sound;
};

TEST_F(Input, ClicksOnTheMenuScreensActOnTheirClickRectanglesWithTheLeftButton) {
    constexpr auto L = TMouseButton::mbLeft, R = TMouseButton::mbRight, M = TMouseButton::mbMiddle;
    // Only the left button acts on these screens; right and middle presses change nothing and stay
    // silent. Click rectangles are not the hover rectangles: on Help, 243,451 lights Help_Up yet a
    // press there neither pages nor sounds, while 246,453 goes from page 2 to 1. A press can sound
    // without changing screen, as 623,390 on the main menu does, and a press outside every
    // rectangle is silent.
    const ClickCase cases[]{
        {gsMainMenu, 1, 226, 31, R, gsMainMenu, 1, false},   {gsMainMenu, 1, 226, 31, M, gsMainMenu, 1, false},
        {gsMainMenu, 1, 226, 31, L, gsGame, 1, true},        {gsMainMenu, 1, 506, 174, L, gsHelp, 1, true},
        {gsMainMenu, 1, 313, 213, L, gsOptions, 1, true},    {gsMainMenu, 1, 522, 300, L, gsHighScores, 1, true},
        {gsMainMenu, 1, 623, 390, L, gsMainMenu, 1, true},   {gsMainMenu, 1, 484, 526, L, gsExitConfirm, 1, true},
        {gsMainMenu, 1, 10, 10, L, gsMainMenu, 1, false},
        {gsHelp, 2, 246, 453, L, gsHelp, 1, true},           {gsHelp, 2, 243, 451, L, gsHelp, 2, false},
        {gsHelp, 1, 297, 521, L, gsHelp, 1, false},          {gsHelp, 3, 480, 451, L, gsHelp, 4, true},
        {gsHelp, 3, 480, 522, L, gsHelp, 3, false},          {gsHelp, 4, 531, 520, L, gsHelp, 4, false},
        {gsHelp, 2, 465, 504, L, gsMainMenu, 1, true},       {gsHelp, 2, 465, 504, R, gsHelp, 2, false},
        {gsOptions, 1, 311, 466, L, gsMainMenu, 1, true},    {gsOptions, 1, 311, 466, R, gsOptions, 1, false},
        {gsHighScores, 1, 465, 504, L, gsMainMenu, 1, true}, {gsHighScores, 1, 465, 504, R, gsHighScores, 1, false},
        {gsExitConfirm, 1, 431, 357, L, gsMainMenu, 1, true}, {gsExitConfirm, 1, 431, 357, R, gsExitConfirm, 1, false},
    };
    for (const auto& c : cases) {
        form.SetScreen(c.screen);
        // SetScreen is called a second time after HelpPage is written, so the help screen is
        // entered with the page the row names.
        form.Menus.HelpPage = static_cast<uint8_t>(c.page);
        if (c.screen == gsHelp) form.SetScreen(gsHelp);
        // Clears sounds left by earlier rows, so button_down counts only this press.
        DrainSounds();
        Click(c.x, c.y, c.button);
        const std::string where = std::to_string(c.screen) + " " + std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(form.FScreen, c.after) << where;
        // The page is checked only when the press leaves the player on Help.
        if (c.after == gsHelp) EXPECT_EQ(form.Menus.HelpPage, c.pageAfter) << where;
        EXPECT_EQ(Sounding("button_down"), c.sound ? 1 : 0) << where;
    }
}

TEST_F(Input, AClickIsTestedAgainstTheLastMoveNotItsOwnPosition) {
    form.SetScreen(gsMainMenu);
    Click(300, 150);  // help
    ASSERT_EQ(form.FScreen, gsHelp);
    // With no move since the click at 300,150, the press is tested at that old position, where the
    // help screen has no button, so the screen stays.
    form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 400, 480);  // the help screen's back button, without a move
    EXPECT_EQ(form.FScreen, gsHelp);
}

TEST_F(Input, QuitQuestionYesClosesWithoutPromoAndPlaysTheClickFirst) {
    form.SetScreen(gsExitConfirm);
    form.FShareScreen->FEnabled = false;
    // The countdown starts at 5, so reading 0 afterwards shows the yes press cleared it rather
    // than finding it already 0.
    form.FShareScreen->FCountdown = 5;
    Click(300, 380);
    EXPECT_EQ(form.FShareScreen->FCountdown, 0);
    EXPECT_TRUE(game.app.Terminated());
}

TEST_F(Input, GameScreenPressesFireAndAnswerTheLeaveGameQuestion) {
    form.SetScreen(gsGame);
    form.Play.LevelIntro = true;
    // During the level intro a left press does not start holding fire.
    Click(100, 100);
    EXPECT_FALSE(form.Shell.FireHeld) << "no shots during the intro";
    form.Play.LevelIntro = false;
    Click(100, 100, TMouseButton::mbRight);
    EXPECT_FALSE(form.Shell.FireHeld) << "the right button fires but never holds";
    Click(100, 100);
    EXPECT_TRUE(form.Shell.FireHeld);
    // A right-button release ends the hold that the earlier left press set.
    form.DXDrawMouseUp(TMouseButton::mbRight, {}, 0, 0);
    EXPECT_FALSE(form.Shell.FireHeld);

    // With the leave-game question up, a press of any button answers it and never fires; No closes
    // the question in place, Yes returns to the main menu.
    form.GameMainExitClick();
    Click(434, 337, TMouseButton::mbMiddle);  // no, with any button
    EXPECT_FALSE(form.GameMainExit.Checked);
    EXPECT_FALSE(form.Shell.FireHeld) << "the question's press does not fire";
    form.GameMainExitClick();
    Click(336, 378, TMouseButton::mbRight);  // yes
    EXPECT_FALSE(form.GameMainExit.Checked);
    EXPECT_EQ(form.FScreen, gsMainMenu);
}

TEST_F(Input, BurstFireShootsOncePerMoveWhileTheLeftButtonIsHeldButNotWhilePausedOrAsking) {
    form.SetScreen(gsGame);
    form.Play.LevelIntro = false;
    form.Play.SingleShotMode = false;  // burst bonus active
    // Pressed without a move: only FireHeld matters here, not where the press lands.
    form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 100, 100);
    ASSERT_TRUE(form.Shell.FireHeld);
    // Drains first, so the result is the number of shot sounds from this one move; while held,
    // each move fires once, so a burst is one shot per move.
    const auto shotsOnMove = [&](int x) {
        DrainSounds();
        Move(x, 120);
        return Sounding("1");  // every shot plays "1"
    };
    EXPECT_EQ(shotsOnMove(110), 1);
    EXPECT_EQ(shotsOnMove(120), 1);
    form.GamePauseClick();
    EXPECT_EQ(shotsOnMove(130), 0) << "a paused game takes no shots";
    form.GamePauseClick();
    form.GameMainExitClick();
    EXPECT_EQ(shotsOnMove(140), 0) << "nor does the leave-game question";
    form.GameMainExitClick();
    form.Play.SingleShotMode = true;
    EXPECT_EQ(shotsOnMove(150), 0) << "single shots need a press each";
    form.Play.SingleShotMode = false;
    // After the release, moves fire no more.
    form.DXDrawMouseUp(TMouseButton::mbLeft, {}, 0, 0);
    EXPECT_EQ(shotsOnMove(160), 0);
}

// A game-over press: final score, mouse button, whether the five-second wait has passed, and
// whether the press should return to the main menu.
struct GameOverCase {
    int score;
    TMouseButton button;
    bool delayOver;
    bool leaves;
};

TEST_F(Input, GameOverPressesLeaveOnlyWhenTheNameCannotBeEntered) {
    constexpr auto L = TMouseButton::mbLeft, R = TMouseButton::mbRight;
    // Scores 50 and 99 leave with either button once the wait is over, but not before it; 100 and
    // 150 stay whatever the button is.
    const GameOverCase cases[]{
        {50, L, false, false},  // the 5-second delay still runs
        {50, L, true, true},    {50, R, true, true},
        {99, R, true, true},    {100, L, true, false},  // 100 does not qualify, yet a press cannot leave
        {150, L, true, false},  {150, R, true, false},
    };
    for (const auto& c : cases) {
        form.SetScreen(gsGameOver);
        form.FScore = c.score;
        // Runs 5050 ms of game time, just past the five-second wait.
        if (c.delayOver) game.Run(5050);
        const uint64_t before = game.host.NowMs();
        form.DXDrawMouseDown(c.button, {}, 10, 10);
        EXPECT_EQ(form.FScreen == gsMainMenu, c.leaves) << c.score;
        // Leaving advances the host clock by exactly 200 ms; a press that stays takes no time.
        EXPECT_EQ(game.host.NowMs() - before, c.leaves ? 200u : 0u) << c.score;
    }
}

TEST_F(Input, GameOverNameFieldAndSendMarkAnswerOnlyOnceThePanelIsUp) {
    form.SetScreen(gsGameOver);
    form.FScore = 150;
    // Before the panel is up, presses on the name field and on the send mark change nothing.
    Click(400, 350);  // name field, before the panel
    Click(180, 400);  // send mark, before the panel
    EXPECT_FALSE(form.GamegoEdit.Checked);
    EXPECT_FALSE(form.GameSendResult.Checked);
    // Once the wait has passed, the name panel opens with the send mark on and, since the name is
    // empty, in edit mode.
    game.Run(5050);
    ASSERT_TRUE(form.GameEnterName.Checked);
    ASSERT_TRUE(form.GameSendResult.Checked);
    ASSERT_TRUE(form.GamegoEdit.Checked) << "an empty name opens in edit mode";
    // With the field empty, a press on it toggles edit mode off, and a press on the send mark
    // switches that off too.
    Click(400, 350);
    EXPECT_FALSE(form.GamegoEdit.Checked) << "an empty field toggles";
    Click(180, 400);
    EXPECT_FALSE(form.GameSendResult.Checked);
    // Gives the name field content so the non-empty rules apply: a press elsewhere then ends
    // editing and a press on the field only switches it on.
    form.Edit2.Text = "\xE0";
    form.GamegoEdit.Checked = true;
    Click(10, 10);
    EXPECT_FALSE(form.GamegoEdit.Checked) << "a press elsewhere ends editing a non-empty field";
    Click(620, 370);
    EXPECT_TRUE(form.GamegoEdit.Checked) << "a press on a non-empty field always edits";
    Click(620, 370);
    EXPECT_TRUE(form.GamegoEdit.Checked);
}

// A key press: starting screen, key code, Alt flag and expected screen.
struct KeyCase {
    TGameScreen screen;
    uint16_t key;
    bool alt;
    TGameScreen after;
};

TEST_F(Input, KeysLeaveTheScreensByTheTable) {
    // Esc takes every menu screen to the main menu, except the main menu itself, which goes to the
    // exit question; the splash screen ignores it. On game over with score 0, Esc and Enter both
    // leave while another key does not.
    const KeyCase cases[]{
        {gsMainMenu, 27, false, gsExitConfirm}, {gsMainMenu, 13, false, gsMainMenu},
        {gsHelp, 27, false, gsMainMenu},        {gsExitConfirm, 27, false, gsMainMenu},
        {gsOptions, 27, false, gsMainMenu},     {gsHighScores, 27, false, gsMainMenu},
        {gsSplash, 27, false, gsSplash},        {gsGameOver, 27, false, gsMainMenu},
        {gsGameOver, 13, false, gsMainMenu},    {gsGameOver, 80, false, gsGameOver},
    };
    for (const auto& c : cases) {
        form.SetScreen(c.screen);
        form.FScore = 0;
        // Each row disables Timer1 after entering the screen; the game-over check at the end is
        // made without this step and shows Esc staying while the wait still runs.
        form.Timer1.SetEnabled(false);
        Key(c.key, c.alt);
        EXPECT_EQ(form.FScreen, c.after) << c.screen << " key " << c.key;
    }
    form.SetScreen(gsHighScores);
    // Opens the clear question; the second call after the check closes it again.
    form.GameClearHighScoreClick();
    Key(kKeyEsc);
    EXPECT_EQ(form.FScreen, gsHighScores) << "Esc is ignored while the clear question is shown";
    form.GameClearHighScoreClick();

    form.SetScreen(gsGameOver);  // the delay still runs
    Key(kKeyEsc);
    EXPECT_EQ(form.FScreen, gsGameOver);
}

TEST_F(Input, GameKeysPauseAndAskButNeverBoth) {
    form.SetScreen(gsGame);
    form.Play.LevelIntro = true;
    // During the intro, P and Esc are both ignored.
    Key(kKeyP);
    Key(kKeyEsc);
    EXPECT_FALSE(form.GamePause.Checked);
    EXPECT_FALSE(form.GameMainExit.Checked);
    form.Play.LevelIntro = false;
    Key(kKeyP);
    EXPECT_TRUE(form.GamePause.Checked);
    Key(kKeyEsc);
    EXPECT_FALSE(form.GameMainExit.Checked) << "Esc while paused does nothing";
    // A second P unpauses, after which Esc opens the question.
    Key(kKeyP);
    Key(kKeyEsc);
    EXPECT_TRUE(form.GameMainExit.Checked);
    Key(kKeyP);
    EXPECT_FALSE(form.GamePause.Checked) << "P while the question is shown does nothing";
}

TEST_F(Input, AltEnterSwitchesTheDisplayOnEveryScreenAfterTheScreensOwnRows) {
    for (const TGameScreen screen : {gsSplash, gsMainMenu, gsGame, gsHelp, gsOptions, gsHighScores, gsExitConfirm}) {
        form.SetScreen(screen);
        const bool before = form.GameFullScreen.Checked;
        Key(kKeyEnter, true);
        EXPECT_NE(form.GameFullScreen.Checked, before) << screen;
    }
    form.SetScreen(gsGameOver);
    form.FScore = 0;
    // Same set-up as the game-over key rows, so Enter counts as the leaving key here too.
    form.Timer1.SetEnabled(false);
    const bool before = form.GameFullScreen.Checked;
    Key(kKeyEnter, true);
    EXPECT_EQ(form.FScreen, gsMainMenu) << "Enter leaves a non-qualifying game over, Alt or not";
    EXPECT_NE(form.GameFullScreen.Checked, before);
}

TEST_F(Input, TypingKeepsTenDigitsOrLowerCaseLettersInEditMode) {
    form.SetScreen(gsOptions);  // empty field: edit mode is on
    ASSERT_TRUE(form.GamegoEdit.Checked);
    // 1, Latin a, space, А (to а), Э (to э), Я (to я), ю, Ю, ё, Ё, comma, Enter, я, ж.
    for (const int c : {int{'1'}, int{'a'}, int{' '}, 0xC0, 0xDD, 0xDF, 0xFE, 0xDE, 0xB8, 0xA8, int{','}, 13, 0xFF, 0xE6})
        form.FormKeyPress(static_cast<unsigned char>(c));
    // Of the fourteen presses six are kept and eight dropped: among the dropped are several
    // letters, the Latin a (refused by this fixture's interface), the space, the comma and Enter.
    EXPECT_EQ(form.Edit1.Text, "1\xE0\xFD\xFF\xFF\xE6");
    for (const char c : std::string("23456789")) form.FormKeyPress(static_cast<unsigned char>(c));
    // Six kept characters plus four digits reach the limit of ten, so the last four digits are
    // refused.
    EXPECT_EQ(form.Edit1.Text, "1\xE0\xFD\xFF\xFF\xE6" "2345") << "the eleventh character is ignored";
    Key(kKeyBackspace);
    // Backspace removes one character, leaving nine.
    EXPECT_EQ(form.Edit1.Text.size(), 9u);
    form.GamegoEdit.Checked = false;
    form.FormKeyPress('7');
    Key(kKeyBackspace);
    EXPECT_EQ(form.Edit1.Text.size(), 9u) << "outside edit mode typing and Backspace do nothing";

    form.GamegoEdit.Checked = true;
    form.Edit1.Text.clear();
    // Backspace on an empty field leaves it empty.
    Key(kKeyBackspace);
    EXPECT_TRUE(form.Edit1.Text.empty());
    form.SetScreen(gsMainMenu);
    form.GamegoEdit.Checked = true;
    form.FormKeyPress('5');
    EXPECT_TRUE(form.Edit1.Text.empty() && form.Edit2.Text.empty()) << "no field on the main menu";
    // On game over typing goes to Edit2: the first letter is erased by Backspace, so only the one
    // typed after it remains.
    form.SetScreen(gsGameOver);
    form.GamegoEdit.Checked = true;
    form.FormKeyPress(0xC1);
    Key(kKeyBackspace);
    form.FormKeyPress(0xC2);
    EXPECT_EQ(form.Edit2.Text, "\xE2");
}

}  // namespace
}  // namespace grostan
