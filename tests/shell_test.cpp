// The shell on a headless host: start-up, the screen machine and its frame
// loop, closing, activation and the display switch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/sprites.h"
#include "platform/formats/data_file.h"
#include "test_support.h"

namespace grostan {
namespace {

using test::HeadlessGame;

// Builds a host event carrying only its type, with every other field left at its default; key
// events such as the Alt+Enter one below fill in their key and shift fields afterwards.
HostEvent Event(HostEvent::Type type) {
    HostEvent e;
    e.type = type;
    return e;
}

// Checks the state that HeadlessGame's construction alone produces, before any simulated time has
// passed.
TEST(Startup, OpensOnTheSplashScreenWithTheDefaultSwitches) {
    HeadlessGame g;
    EXPECT_EQ(g.form.FScreen, gsSplash);
    EXPECT_EQ(g.host.caption, kCaption);
    EXPECT_FALSE(g.host.arrowCursor);
    EXPECT_TRUE(g.host.displayUp);
    EXPECT_FALSE(g.host.fullScreen);
    EXPECT_TRUE(g.form.GameSound.Checked);
    EXPECT_TRUE(g.form.GameMusic.Checked);
    // The streamed Caption names the failing menu item, which a bare false from this loop would
    // not.
    for (const TMenuItem* item : {&g.form.GamePause, &g.form.GameFullScreen, &g.form.GameMainExit,
                                  &g.form.GameEnterName, &g.form.GameSendResult, &g.form.GamegoEdit,
                                  &g.form.GameClearHighScore})
        EXPECT_FALSE(item->Checked) << item->Caption;
    EXPECT_TRUE(g.form.Timer1.Enabled());
    // Index 9 of the high-score table already holds a score of 100 right after start-up.
    EXPECT_EQ(g.form.HighScores[9].Score, 100);
    EXPECT_FALSE(g.form.FShareScreen->FEnabled);
}

TEST(Startup, SplashDrawsItsPictureAndGivesWayToTheMenuAfterTenSeconds) {
    HeadlessGame g;
    // Within 100 ms of simulated time at least three frames reach the host, and pixel 400,300
    // carries the value the tiled splash picture leaves there.
    g.Run(100);
    EXPECT_GE(g.host.presented, 3);
    EXPECT_EQ(g.form.DXDraw.GetSurface().PixelAt(400, 300), 0x1234);  // the tiled splash picture
    // 100 + 9850 = 9950 ms is still short of ten seconds, so the splash stays; the next 100 ms
    // brings the total to 10050 ms, past the mark, and the menu takes over with Timer1 switched
    // off.
    g.Run(9850);
    EXPECT_EQ(g.form.FScreen, gsSplash);
    g.Run(100);
    EXPECT_EQ(g.form.FScreen, gsMainMenu);
    EXPECT_FALSE(g.form.Timer1.Enabled());
}

TEST(Startup, TenMinutesOfFramesRunAtThirtyMillisecondsEach) {
    HeadlessGame g;
    // A deactivated window keeps the frame timer ticking with no screen
    // work, so ten minutes of ticks stay cheap to run.
    g.Send(Event(HostEvent::Type::kDeactivate));
    // Counts only the OnFrame callbacks; input and timer callbacks are accepted and ignored.
    struct Ticks : StepObserver {
        int frames = 0;
        void OnInput(const HostEvent&) override {}
        void OnTimer() override {}
        void OnFrame() override { ++frames; }
    } ticks;
    // The observer is attached after the deactivation, so only frames from the suspended state are
    // counted.
    g.app.SetObserver(&ticks);
    // 10 × 60 × 1000 = 600000 ms at 30 ms a frame gives 20000 frames; the tolerance of 2 allows
    // for a tick more or less at either end of the run.
    g.Run(10 * 60 * 1000);
    EXPECT_TRUE(g.form.Shell.FramesSuspended);
    EXPECT_NEAR(ticks.frames, 20000, 2);
}

// Builds host, application and form by hand instead of through HeadlessGame, so that Create runs
// inside the try; each folder holds only one of the two data collections.
TEST(Startup, MissingOrDamagedCollectionStopsWithAnErrorNamingTheFile) {
    struct Case {
        bool graphics, sounds;
        const char* file;
    };
    for (const Case c : {Case{false, true, "Data/Graphic.dxg"}, Case{true, false, "Data/Music.dxw"}}) {
        test::GameFolder folder(c.graphics, c.sounds);
        HeadlessHost host;
        TApplication app(host);
        TMainForm form(app, host);
        try {
            form.Create();
            // Reaching this line means Create returned normally, and the failure message names the
            // file that should have been reported.
            FAIL() << c.file;
        } catch (const DataFileError& e) {
            // The error text must contain the path of the absent collection, in either case.
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
}

// Counts draws; lives in the engine like any sprite.
struct DrawCounter : TImageSprite {
    // Gives the sprite a 10 by 10 size; its DrawSelf paints nothing and only bumps the test's
    // counter.
    explicit DrawCounter(TSprite* parent, int* draws) : TImageSprite(parent), draws_(draws) { Width = Height = 10; }
    void DrawSelf() override { ++*draws_; }
    // Points at a counter owned by the test, not by the sprite.
    int* draws_;
};

TEST(FrameLoop, ADeferredSwitchHappensAfterTheHandlerAndSuppressesThatDraw) {
    HeadlessGame g;
    // 10050 ms runs past the ten-second splash, so the main menu is current.
    g.Run(10050);  // main menu
    ASSERT_EQ(g.form.FScreen, gsMainMenu);
    int draws = 0;
    // Attaching the counter to the engine makes it part of every frame the menu draws.
    NewSprite<DrawCounter>(&g.form.SpriteEngine, &draws);
    g.Run(30);
    // One 30 ms tick gives exactly one draw.
    EXPECT_EQ(draws, 1);
    const int presented = g.host.presented;
    // Writing FNextScreen requests a switch that the frame loop applies after the screen's handler
    // instead of straight away.
    g.form.FNextScreen = gsHelp;
    g.Run(30);
    EXPECT_EQ(draws, 1) << "the tick with a pending switch does not draw";
    EXPECT_EQ(g.form.FScreen, gsHelp);
    EXPECT_EQ(g.form.FNextScreen, gsNone);
    // The counting sprite was freed with the rest of the menu's sprites; only the five that the
    // help screen creates remain.
    EXPECT_EQ(g.form.SpriteEngine.SpriteCount, 5) << "the old screen's sprites were freed: the help screen's five remain";
    EXPECT_EQ(g.host.presented, presented + 1) << "the surface is still flipped";
}

TEST(FrameLoop, NothingHappensWhileTheSurfaceCannotBeDrawn) {
    HeadlessGame g;
    // With the surface finalized, 300 ms of ticks neither present a frame nor consume the pending
    // switch; once it is initialized again, one tick applies it.
    g.form.DXDraw.Finalize();
    const int presented = g.host.presented;
    g.form.FNextScreen = gsHelp;
    g.Run(300);
    EXPECT_EQ(g.host.presented, presented);
    EXPECT_EQ(g.form.FNextScreen, gsHelp);
    g.form.DXDraw.Initialize();
    g.Run(30);
    EXPECT_EQ(g.form.FScreen, gsHelp);
}

TEST(FrameLoop, TheLevelEndsOnlyOnTheGameScreen) {
    HeadlessGame g;
    // SetScreen builds level 1. A negative LevelTimeLeft marks the clock as run out, and FScreen
    // is then written directly, without SetScreen, so that only the screen check differs from real
    // play.
    g.form.SetScreen(gsGame);
    g.form.Play.LevelTimeLeft = -1;
    g.form.FScreen = gsHelp;  // a screen other than the game: the clock is not looked at
    g.Run(60);
    EXPECT_EQ(g.form.FLevel, 1);
    g.form.FScreen = gsGame;
    // Once the screen is the game again, one tick ends level 1: the level becomes 2, the clock
    // restarts at 59 and the intro begins.
    g.Run(30);
    EXPECT_EQ(g.form.FLevel, 2);
    EXPECT_EQ(g.form.Play.LevelTimeLeft, 59);
    EXPECT_TRUE(g.form.Play.LevelIntro);
}

TEST(CloseQuery, EachScreenAnswersTheCloseRequestItsOwnWay) {
    struct Case {
        TGameScreen screen;
        int countdown;
        bool closes;
        TGameScreen after;
    };
    // Splash and advert ignore the request; the other ordinary screens, gsNone included, open the
    // quit question. The question itself closes only when the countdown is 0, and the promo screen
    // closes at a countdown of 1 or 0, leaving gsNone behind.
    const Case cases[] = {
        {gsSplash, 0, false, gsSplash},          {gsAdvert, 0, false, gsAdvert},
        {gsMainMenu, 0, false, gsExitConfirm},   {gsHelp, 0, false, gsExitConfirm},
        {gsOptions, 0, false, gsExitConfirm},    {gsHighScores, 0, false, gsExitConfirm},
        {gsGameOver, 0, false, gsExitConfirm},   {gsNone, 0, false, gsExitConfirm},
        {gsExitConfirm, 0, true, gsExitConfirm}, {gsExitConfirm, 5, false, gsExitConfirm},
        {gsExitPromo, 2, false, gsExitPromo},    {gsExitPromo, 1, true, gsNone},
        {gsExitPromo, 0, true, gsNone},
    };
    for (const auto& c : cases) {
        HeadlessGame g;
        g.form.FScreen = c.screen;
        // The countdown is written in every case, so the screens that ignore it show that it has
        // no effect on them.
        g.form.FShareScreen->FCountdown = c.countdown;
        g.CloseClick();
        EXPECT_EQ(g.app.Terminated(), c.closes) << int(c.screen) << " countdown " << c.countdown;
        EXPECT_EQ(g.form.FScreen, c.after) << int(c.screen);
        // Only a closing promo screen goes through the shutdown: Closing is set, the surface is
        // finalized and every sprite is freed.
        if (c.screen == gsExitPromo && c.closes) {
            EXPECT_TRUE(g.form.Shell.Closing);
            EXPECT_FALSE(g.form.DXDraw.Initialized());
            EXPECT_EQ(g.form.SpriteEngine.SpriteCount, 0);
        }
    }
}

TEST(CloseQuery, DuringPlayTheLeaveGameQuestionOpensAndTheClockStops) {
    HeadlessGame g;
    g.form.SetScreen(gsGame);
    // Pause checked and the level clock running before the request, so the test can see the
    // request clear the one and stop the other.
    g.form.TimerLevel.SetEnabled(true);
    g.form.GamePause.Checked = true;
    g.CloseClick();
    EXPECT_FALSE(g.app.Terminated());
    EXPECT_FALSE(g.form.GamePause.Checked);
    EXPECT_TRUE(g.form.GameMainExit.Checked);
    EXPECT_FALSE(g.form.TimerLevel.Enabled());
    TSprite& root = g.form.SpriteEngine;
    // The leave-game panel is the engine's last child.
    EXPECT_NE(dynamic_cast<TMainExit*>(root.Child(root.ChildCount() - 1)), nullptr) << "the question over the scene";
}

// One click on the close button reaches the game as one request, however
// the window system delivers it; a quit request on its own closes too.
TEST(CloseQuery, OneClickIsOneRequest) {
    {
        HeadlessGame g;
        g.form.SetScreen(gsGame);
        g.CloseClick();
        // Counting TMainExit panels over all children, rather than looking at the last one, also
        // catches a second panel wherever it landed.
        int panels = 0;
        for (int i = 0; i < g.form.SpriteEngine.ChildCount(); ++i)
            panels += dynamic_cast<TMainExit*>(g.form.SpriteEngine.Child(i)) != nullptr;
        EXPECT_EQ(panels, 1) << "one leave-game panel";
    }
    {
        HeadlessGame g;
        g.form.SetScreen(gsMainMenu);
        // The first quit request on the menu opens the question; a second one, arriving while the
        // question is shown, terminates.
        g.Send(Event(HostEvent::Type::kQuit));
        EXPECT_EQ(g.form.FScreen, gsExitConfirm);
        g.Send(Event(HostEvent::Type::kQuit));
        EXPECT_TRUE(g.app.Terminated()) << "a second, separate request answers the question";
    }
}

// The window's close button on the promo screen runs the shutdown sequence,
// whose last step opens "play.url"; leaving from the quit question does not.
TEST(CloseQuery, OnlyTheShutdownSequenceOpensThePlayLink) {
    struct Case {
        TGameScreen screen;
        bool offline;  // a recorded, replayed or bot game leaves the desktop alone
        bool opens;
    };
    for (const Case c : {Case{gsExitPromo, false, true}, Case{gsExitConfirm, false, false},
                         Case{gsExitPromo, true, false}}) {
        test::FakeDesktop desktop;
        HeadlessGame g;
        g.form.ThisRun.Offline = c.offline;
        // play.url is written to the working directory before each case, so the link exists
        // whichever way the case closes; FakeDesktop records the paths it is asked to open instead
        // of launching them.
        std::ofstream("play.url") << "[InternetShortcut]\r\nURL=http://localhost/\r\n";
        g.form.FScreen = c.screen;
        // A countdown of 0 lets both the promo screen and the question close on the first click.
        g.form.FShareScreen->FCountdown = 0;
        g.CloseClick();
        ASSERT_TRUE(g.app.Terminated());
        const auto opened = desktop.Opened();
        // Only the online promo case records play.url; the other two record nothing.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{"play.url"} : std::vector<std::string>{}) << int(c.screen);
    }
}

// A shutdown signal ends the game from any screen at once: settings written,
// audio closed, no question, no promo screen, no link.
TEST(ShutdownSignal, EndsTheGameInOrderFromEveryScreen) {
    struct Case {
        const char* name;
        // Drives the form to the state under test before the signal is sent.
        std::function<void(TMainForm&)> reach;
    };
    const Case cases[] = {
        {"splash", [](TMainForm&) {}},
        {"quit question", [](TMainForm& f) { f.SetScreen(gsExitConfirm); }},
        {"quit question, promo pending", [](TMainForm& f) {
             f.SetScreen(gsExitConfirm);
             // A nonzero countdown on the question would refuse a close request (see the table
             // above), yet the signal still ends the game.
             f.FShareScreen->FCountdown = 50;
         }},
        {"play", [](TMainForm& f) { f.SetScreen(gsGame); }},
        {"leave-game question", [](TMainForm& f) {
             f.SetScreen(gsGame);
             f.FormCloseQuery();
         }},
        {"advertisement", [](TMainForm& f) { f.FScreen = gsAdvert; }},
        {"promo countdown", [](TMainForm& f) {
             f.FScreen = gsExitPromo;
             f.FShareScreen->FCountdown = 30;
         }},
        {"options, typing", [](TMainForm& f) {
             f.SetScreen(gsOptions);
             f.Edit1.Text = "\xE0\xE1";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeDesktop desktop;
        HeadlessGame g;
        std::ofstream("play.url") << "[InternetShortcut]\r\nURL=http://localhost/\r\n";
        c.reach(g.form);
        // Config.cfg is deleted just before the signal, so finding it afterwards shows that the
        // shutdown wrote the settings.
        std::filesystem::remove("Config.cfg");
        g.Send(Event(HostEvent::Type::kTerminate));
        EXPECT_TRUE(g.app.Terminated());
        EXPECT_TRUE(g.form.Shell.Closing);
        EXPECT_EQ(g.form.FScreen, gsNone);
        EXPECT_EQ(g.form.SpriteEngine.SpriteCount, 0) << "no promo screen, no question";
        // A null sound output means the audio was closed; both timers are stopped as well.
        EXPECT_EQ(g.form.DXSound.Output(), nullptr);
        EXPECT_FALSE(g.form.Timer1.Enabled());
        EXPECT_FALSE(g.form.sharetimer.Enabled());
        EXPECT_TRUE(std::filesystem::exists("Config.cfg"));
        EXPECT_TRUE(desktop.Opened().empty()) << "no link opened";
    }
}

TEST(CloseQuery, QuittingWithoutPromoScreenClosesThroughTheShutdownSequence) {
    HeadlessGame g;
    // SetScreen alone terminates, with no tick needed.
    g.form.SetScreen(gsExitPromo);  // no description file: the promo screen closes the game
    EXPECT_TRUE(g.app.Terminated());
    EXPECT_TRUE(g.form.Shell.Closing);
    EXPECT_EQ(g.form.FScreen, gsNone);
}

TEST(Activation, MenuScreensSuspendFramesWhileInactive) {
    HeadlessGame g;
    g.Run(10050);
    const int presented = g.host.presented;
    // On a menu screen, losing the focus suspends frames and switches the caption to the paused
    // one.
    g.Send(Event(HostEvent::Type::kDeactivate));
    EXPECT_TRUE(g.form.Shell.FramesSuspended);
    EXPECT_EQ(g.host.caption, kCaptionPaused);
    g.Run(300);
    EXPECT_EQ(g.host.presented, presented) << "nothing is drawn while suspended";
    g.Send(Event(HostEvent::Type::kActivate));
    EXPECT_FALSE(g.form.Shell.FramesSuspended);
    EXPECT_EQ(g.host.caption, kCaption);
    g.Run(60);
    // 60 ms after activation, new frames reach the host again.
    EXPECT_GT(g.host.presented, presented);
}

TEST(Activation, MinimizingDuringPlayPausesSilentlyAndRestoringResumes) {
    HeadlessGame g;
    g.form.SetScreen(gsGame);
    g.form.Play.LevelIntro = false;
    g.form.TimerLevel.SetEnabled(true);
    // The window is reported minimized before the deactivation, so the handler takes the minimize
    // path.
    g.host.placement.state = TWindowState::kMinimized;
    g.Send(Event(HostEvent::Type::kDeactivate));
    EXPECT_TRUE(g.form.Shell.FramesSuspended);
    EXPECT_TRUE(g.form.GamePause.Checked);
    EXPECT_FALSE(g.form.TimerLevel.Enabled());
    for (int i = 0; i < g.form.SpriteEngine.ChildCount(); ++i)
        EXPECT_EQ(dynamic_cast<TPauseWord*>(g.form.SpriteEngine.Child(i)), nullptr) << "no pause sign while minimized";
    g.host.placement.state = TWindowState::kNormal;
    g.Send(Event(HostEvent::Type::kActivate));
    EXPECT_FALSE(g.form.Shell.FramesSuspended);
    // The activation undoes the pause that the minimize made, and the level clock runs again.
    EXPECT_FALSE(g.form.GamePause.Checked);
    EXPECT_TRUE(g.form.TimerLevel.Enabled());
}

TEST(Activation, APauseMadeByThePlayerSurvivesReactivation) {
    HeadlessGame g;
    g.form.SetScreen(gsGame);
    g.form.Play.LevelIntro = false;
    // A pause the player made, followed by a plain deactivation, is remembered in PausedByUser;
    // the activation clears that flag but leaves the pause on.
    g.form.GamePauseClick();
    ASSERT_TRUE(g.form.GamePause.Checked);
    g.Send(Event(HostEvent::Type::kDeactivate));
    EXPECT_TRUE(g.form.Shell.PausedByUser);
    EXPECT_FALSE(g.form.Shell.FramesSuspended) << "only minimizing or the intro suspend the game screen";
    g.Send(Event(HostEvent::Type::kActivate));
    EXPECT_FALSE(g.form.Shell.PausedByUser);
    EXPECT_TRUE(g.form.GamePause.Checked);
}

// Real window managers take the focus away first and report the window
// minimized after, then restore it before giving the focus back: the game
// sees one deactivation and one activation, and comes back as it was left.
TEST(Activation, FocusLostBeforeTheMinimizeComesBackAsItWasLeft) {
    for (const bool pausedByPlayer : {false, true}) {
        HeadlessGame g;
        g.form.SetScreen(gsGame);
        g.form.Play.LevelIntro = false;
        g.form.TimerLevel.SetEnabled(true);
        if (pausedByPlayer) g.form.GamePauseClick();
        // The first deactivation arrives while the window still counts as normal, the second once
        // it is minimized; the pause must hold through both.
        g.Send(Event(HostEvent::Type::kDeactivate));
        g.host.placement.state = TWindowState::kMinimized;
        g.Send(Event(HostEvent::Type::kDeactivate));
        EXPECT_TRUE(g.form.GamePause.Checked) << pausedByPlayer;
        g.Run(3000);
        g.host.placement.state = TWindowState::kNormal;
        // Two activations, as in the comment above; the second must not undo what the first
        // restored.
        g.Send(Event(HostEvent::Type::kActivate));
        g.Send(Event(HostEvent::Type::kActivate));
        g.Run(100);
        EXPECT_FALSE(g.form.Shell.FramesSuspended) << pausedByPlayer;
        EXPECT_EQ(g.form.GamePause.Checked, pausedByPlayer);
        // The level clock runs again only when the player had not paused it, and the caption
        // follows the same choice.
        EXPECT_EQ(g.form.TimerLevel.Enabled(), !pausedByPlayer);
        EXPECT_EQ(g.host.caption, pausedByPlayer ? kCaptionPaused : kCaption);
    }
}

TEST(Activation, TheLevelIntroTimerStopsAndRestartsFromItsFullInterval) {
    HeadlessGame g;
    g.form.SetScreen(gsGame);
    ASSERT_TRUE(g.form.Play.LevelIntro);
    g.form.Play.IntroAwaitFight = true;
    g.form.Timer3.SetEnabled(true);
    // The intro timer has run 600 ms before the focus goes.
    g.Run(600);
    g.Send(Event(HostEvent::Type::kDeactivate));
    EXPECT_FALSE(g.form.Timer3.Enabled());
    EXPECT_TRUE(g.form.Shell.FramesSuspended);
    EXPECT_EQ(g.host.caption, kCaptionPaused);
    g.Run(5000);
    g.Send(Event(HostEvent::Type::kActivate));
    EXPECT_TRUE(g.form.Timer3.Enabled());
    // After 5000 ms suspended, the timer is due a full 1000 ms after the activation, counted from
    // then and not from what was left of it.
    EXPECT_EQ(g.form.Timer3.DueAt(), g.host.NowMs() + 1000);
    EXPECT_EQ(g.host.caption, kCaption);
}

TEST(Timer1, EndingTheIntroStartsTheLevelClockUnlessPausedOrAsking) {
    for (const bool asking : {false, true}) {
        HeadlessGame g;
        g.form.SetScreen(gsGame);
        g.form.Play.IntroAwaitStart = true;
        g.form.GameMainExit.Checked = asking;
        g.form.Play.SingleShotMode = false;
        // FireHeld and SingleShotMode start opposite to the values the intro's end must leave them
        // at.
        g.form.Shell.FireHeld = true;
        NewSprite<TBegin>(&g.form.SpriteEngine);
        g.form.Timer1.SetEnabled(true);
        // An 800 ms interval and an 820 ms run give exactly one firing of Timer1, which ends the
        // intro and removes the TBegin banner.
        g.form.Timer1.SetInterval(800);
        g.Run(820);
        EXPECT_FALSE(g.form.Play.LevelIntro);
        EXPECT_FALSE(g.form.Play.IntroAwaitStart);
        EXPECT_FALSE(g.form.Timer1.Enabled());
        // The level clock starts only when the leave-game question is not showing.
        EXPECT_EQ(g.form.TimerLevel.Enabled(), !asking);
        EXPECT_TRUE(g.form.Play.SingleShotMode);
        EXPECT_FALSE(g.form.Shell.FireHeld);
        for (int i = 0; i < g.form.SpriteEngine.ChildCount(); ++i)
            EXPECT_EQ(dynamic_cast<TBegin*>(g.form.SpriteEngine.Child(i)), nullptr) << "the banner went";
    }
}

TEST(DisplaySwitch, FullScreenAndBackRestoresTheWindowPlacement) {
    HeadlessGame g;
    // The placement is given as x, y, width, height and window state.
    g.host.placement = {123, 45, 800, 600, TWindowState::kNormal};
    HostEvent altEnter = Event(HostEvent::Type::kKeyDown);
    altEnter.key = kKeyEnter;
    altEnter.shift.Alt = true;
    g.Send(altEnter);
    EXPECT_TRUE(g.form.GameFullScreen.Checked);
    EXPECT_TRUE(g.host.fullScreen);
    EXPECT_TRUE(g.host.borderless);
    // The host reports the whole screen while in full screen; switching back must restore the
    // saved 123,45 rather than keep 0,0.
    g.host.placement = {0, 0, 1920, 1080, TWindowState::kNormal};
    g.Send(altEnter);
    EXPECT_FALSE(g.form.GameFullScreen.Checked);
    EXPECT_FALSE(g.host.fullScreen);
    EXPECT_FALSE(g.host.borderless);
    EXPECT_EQ(g.host.placement.x, 123);
    EXPECT_EQ(g.host.placement.y, 45);
}

TEST(DisplaySwitch, AModeThatCannotBeSetIsReportedAndTheWindowStays) {
    HeadlessGame g;
    // The host refuses full screen, so the click shows one message and leaves the menu item
    // unchecked.
    g.host.failFullScreen = true;
    g.form.GameFullScreenClick();
    ASSERT_EQ(g.app.Messages().Shown().size(), 1u);
    EXPECT_EQ(g.app.Messages().Shown()[0], "Display mode cannot be changed (800x600 16bit)");
    EXPECT_FALSE(g.form.GameFullScreen.Checked);
    // The surface stays initialized, and ticks keep running on the splash.
    EXPECT_TRUE(g.form.DXDraw.Initialized());
    g.Run(60);
    EXPECT_EQ(g.form.FScreen, gsSplash);
}

TEST(DisplaySwitch, MaximizingTheWindowSwitchesToFullScreenAtTheNextTick) {
    HeadlessGame g;
    g.host.placement.state = TWindowState::kMaximized;
    // The resize only notes the maximized state; the switch to full screen happens at the next 30
    // ms tick.
    g.Send(Event(HostEvent::Type::kResize));
    EXPECT_FALSE(g.form.GameFullScreen.Checked);
    g.Run(30);
    EXPECT_TRUE(g.form.GameFullScreen.Checked);
}

}  // namespace
}  // namespace grostan
