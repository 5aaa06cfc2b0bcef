// The change from one level to the next and the intro that follows, driven
// by the real event sequences that used to lock or shorten it: a pause or the
// leave-game question at the level end, a running burst of fire, an intro left
// half-way, and a "Fight" sign firing twice.

#include "game/bonuses.h"
#include "game/highlights.h"
#include "game/levels.h"
#include "game/sprites.h"
#include "gameplay_fixture.h"

namespace grostan {
namespace {

class LevelChange : public test::Gameplay {
protected:
    static HostEvent Event(HostEvent::Type type) {
        HostEvent e;
        e.type = type;
        return e;
    }
    static HostEvent Key(uint16_t key) {
        HostEvent e = Event(HostEvent::Type::KeyDown);
        e.key = key;
        return e;
    }
    // Runs the loop one step at a time until the intro of the current level is over.
    bool RunIntroToPlay(uint64_t limitMs) {
        const uint64_t until = g.host.NowMs() + limitMs;
        while (form.Play.LevelIntro && g.host.NowMs() < until) g.app.Step();
        return !form.Play.LevelIntro;
    }
    // Runs step by step until the level clock has just passed zero: the
    // level-end test of the next frame has not run yet.
    void RunToClockPastZero() {
        form.Play.LevelTimeLeft = 0;
        const uint64_t until = g.host.NowMs() + 3000;
        while (form.Play.LevelTimeLeft >= 0 && g.host.NowMs() < until) g.app.Step();
        ASSERT_LT(form.Play.LevelTimeLeft, 0);
        ASSERT_EQ(form.FLevel, 1);
    }
};

// P or Esc pressed after the clock passed zero and before the next frame: the
// level end waits for the pause or the question to be lifted, then the next
// intro runs to play.
TEST_F(LevelChange, TheLevelEndWaitsForThePauseOrQuestionToEnd) {
    struct Case {
        uint16_t key;
        TMenuItem TMainForm::*mark;
    };
    for (const Case c : {Case{80, &TMainForm::GamePause}, Case{27, &TMainForm::GameMainExit}}) {
        SCOPED_TRACE(c.key);
        form.SetScreen(gsGame);
        ASSERT_TRUE(RunIntroToPlay(10000));
        RunToClockPastZero();
        g.Send(Key(c.key));
        ASSERT_TRUE((form.*c.mark).Checked);
        g.Run(2000);
        EXPECT_EQ(form.FLevel, 1) << "no level change under the pause or the question";
        EXPECT_FALSE(form.Play.LevelIntro);
        g.Send(Key(c.key));
        EXPECT_FALSE((form.*c.mark).Checked);
        g.Run(40);
        EXPECT_EQ(form.FLevel, 2);
        EXPECT_TRUE(form.Play.LevelIntro);
        EXPECT_TRUE(RunIntroToPlay(10000)) << "the next intro runs to the level";
        EXPECT_TRUE(form.TimerLevel.Enabled());
        EXPECT_EQ(form.Play.LevelTimeLeft, 59);
        form.SetScreen(gsMainMenu);
    }
}

// A burst bonus shot late in a level leaves Timer1 armed past the level end;
// the next intro still shows its number and "Fight" sign before play starts.
TEST_F(LevelChange, ABurstStillRunningDoesNotCutTheNextIntroShort) {
    form.SetScreen(gsGame);
    ASSERT_TRUE(RunIntroToPlay(10000));
    NewSprite<Ocher>(&engine, 200, 100, 500);
    form.Shoot(204, 104);
    ASSERT_FALSE(form.Play.SingleShotMode);
    ASSERT_EQ(form.Timer1.Interval(), 10000u);
    form.Play.LevelTimeLeft = 8;  // the level ends one or two seconds before the burst does
    while (form.FLevel == 1) g.app.Step();
    EXPECT_FALSE(form.Timer1.Enabled());

    bool numberShown = false, signShown = false;
    while (form.Play.LevelIntro && g.host.NowMs() < 60000) {
        g.app.Step();
        numberShown = numberShown || CountOf<Bukva>() > 0;
        signShown = signShown || CountOf<TFight>() > 0;
    }
    EXPECT_TRUE(numberShown);
    EXPECT_TRUE(signShown) << "play started before the sign";
}

// The game-over screen left within its 5 s delay (Enter with a remembered
// name, or Esc after the delay of another game) must take the delay with it:
// armed, it fired during the next intro and started play before "Fight".
TEST_F(LevelChange, LeavingGameOverEarlyDoesNotCutTheNextIntroShort) {
    form.Edit2.Text = form.FPlayerName = "Ivan";
    form.FScore = 100000;
    form.SetScreen(gsGameOver);
    g.Run(300);
    g.Send(Key(13));
    ASSERT_EQ(form.FScreen, gsHighScores);
    EXPECT_FALSE(form.Timer1.Enabled());
    form.SetScreen(gsGame);
    bool numberShown = false, signShown = false;
    while (form.Play.LevelIntro && g.host.NowMs() < 60000) {
        g.app.Step();
        numberShown = numberShown || CountOf<Bukva>() > 0;
        signShown = signShown || CountOf<TFight>() > 0;
    }
    EXPECT_TRUE(numberShown);
    EXPECT_TRUE(signShown) << "play started before the sign";
}

// Closing the window during the intro opens the leave-game question over the
// banner, and its lit buttons over the panel.
TEST_F(LevelChange, TheLeaveGameQuestionIsDrawnOverTheIntro) {
    form.SetScreen(gsGame);
    while (CountOf<Word_Level_begin>() == 0) g.app.Step();
    g.CloseClick();
    ASSERT_TRUE(form.GameMainExit.Checked);
    const TMainExit* panel = FirstOf<TMainExit>();
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->Z(), FirstOf<Word_Level_begin>()->Z());
    HostEvent overYes = Event(HostEvent::Type::MouseMove);
    overYes.x = 300;
    overYes.y = 360;
    g.Send(overYes);
    ASSERT_NE(FirstOf<TMainExit_Yes>(), nullptr);
    EXPECT_GT(FirstOf<TMainExit_Yes>()->Z(), panel->Z());
}

// An intro left half-way (the window's close button, then yes), then a new
// game whose banner is interrupted by a window switch: the old waiting flag
// must not bring the sign back before the level number.
TEST_F(LevelChange, AnIntroLeftHalfWayLeavesNoWaitingBehind) {
    form.SetScreen(gsGame);
    while (!form.Play.IntroAwaitFight) g.app.Step();  // the number is shown, the sign is due
    g.CloseClick();
    ASSERT_TRUE(form.GameMainExit.Checked);
    HostEvent yes = Event(HostEvent::Type::MouseMove);
    yes.x = 300;
    yes.y = 360;
    g.Send(yes);
    yes.type = HostEvent::Type::MouseDown;
    g.Send(yes);
    ASSERT_EQ(form.FScreen, gsMainMenu);
    form.SetScreen(gsGame);
    EXPECT_FALSE(form.Play.IntroAwaitNumber);
    EXPECT_FALSE(form.Play.IntroAwaitFight);
    EXPECT_FALSE(form.Play.IntroAwaitStart);

    g.Send(Event(HostEvent::Type::Deactivate));
    g.Send(Event(HostEvent::Type::Activate));
    bool numberFirst = false;
    while (form.Play.LevelIntro && CountOf<TFight>() == 0) {
        g.app.Step();
        if (CountOf<Bukva>() > 0) numberFirst = true;
    }
    EXPECT_TRUE(numberFirst) << "the sign came before the level number";
}

// Each firing of the "Fight" trigger gives the level start its full 800 ms,
// whatever Timer1 was doing.
TEST_F(LevelChange, EveryFightTriggerRestartsTheLevelStartInFull) {
    UsePictures({{"Fight", {40, 10, 10, 10}}});
    struct Case {
        bool enabled;
        uint32_t interval;
    };
    form.SetScreen(gsGame);
    for (const Case c : {Case{true, 800}, Case{true, 10000}, Case{false, 800}, Case{false, 10000}}) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.interval);
        form.Timer1.SetEnabled(false);
        form.Timer1.SetInterval(c.interval);
        form.Timer1.SetEnabled(c.enabled);
        g.host.Delay(500);
        auto* sign = NewSprite<TFight>(&engine);
        sign->FLastFrame = 4;  // the picture's pattern count: the trigger fires in this step
        sign->MoveStep(16);
        EXPECT_TRUE(form.Timer1.Enabled());
        EXPECT_EQ(form.Timer1.Interval(), 800u);
        EXPECT_EQ(form.Timer1.DueAt(), g.host.NowMs() + 800);
        sign->Kill();
    }
}

}  // namespace
}  // namespace grostan
