// Screens, the frame loop, the shared one-shot timer and window activation.

#include "assets/layout.h"
#include "game/main_form.h"
#include "game/sprites.h"

namespace grostan {

void TMainForm::SetScreen(TGameScreen screen) {
    LeaveScreen();
    FScreen = screen;
    switch (screen) {
        case gsSplash: EnterSplash(); break;
        case gsMainMenu: EnterMainMenu(); break;
        case gsGame: StartNewGame(); break;
        case gsHelp: EnterHelp(); break;
        case gsOptions: EnterOptions(); break;
        case gsHighScores: EnterHighScores(); break;
        case gsExitConfirm: EnterExitConfirm(); break;
        case gsExitPromo: EnterExitPromo(); break;
        case gsGameOver: EnterGameOver(); break;
        case gsAdvert:  // ShowAdvert enters this screen itself
        case gsNone: break;
    }
}

void TMainForm::LeaveScreen() {
    switch (FScreen) {
        case gsSplash:
            SpriteEngine.Clear();
            Timer1.SetEnabled(false);  // the splash delay, should the splash be left before it ends
            break;
        case gsMainMenu:
        case gsHelp:
            SpriteEngine.Clear();
            break;
        case gsGame:
            SpriteEngine.Clear();
            Menus.RestartMenuMusic = true;
            for (TTimer* t : {&TimerLevel, &Timer1, &Timer2, &Timer3}) t->SetEnabled(false);
            StopSound("all", 0);
            ClearIntroWaits();
            break;
        case gsOptions:
            SpriteEngine.Clear();
            GamegoEdit.Checked = false;
            WriteConfig();
            break;
        case gsHighScores:
            SpriteEngine.Clear();
            // A clear question left open would live on unseen and answer the next visit's clicks.
            GameClearHighScore.Checked = false;
            WriteConfig();
            break;
        case gsExitConfirm:
            SpriteEngine.Clear();
            PlaySound("after_pause");
            WriteConfig();
            break;
        case gsGameOver:
            SpriteEngine.Clear();
            // Left within its 5 s, the delay would fire during the next game's intro.
            Timer1.SetEnabled(false);
            Play.GameOverPending = false;
            GameEnterName.Checked = false;
            GamegoEdit.Checked = false;
            GameSendResult.Checked = false;
            WriteConfig();
            break;
        case gsAdvert:
            LeaveAdvert();
            break;
        case gsExitPromo:
        case gsNone:
            break;
    }
}

void TMainForm::DXTimerTimer(int /*lagCount: the game moves one step per tick, late or not*/) {
    UpdateScreenSaver();
    UpdateTextEntry();
    UpdatePlayControls();
    if (!DXDraw.CanDraw()) return;
    if (Shell.WindowResized) {
        Shell.WindowResized = false;
        if (HostWindow.WindowState() == TWindowState::kMaximized) GameFullScreenClick();
    }
    if (!Shell.FramesSuspended) {
        RunFrameHandler();
        if (FNextScreen != gsNone) {
            SetScreen(FNextScreen);
            FNextScreen = gsNone;
        }
        if (Play.LevelTimeLeft < 0 && FScreen == gsGame) LevelEnd();
        if (DXDraw.CanDraw()) DXDraw.Flip();
    }
    CheckMusic();
}

// The screensaver waits while a level runs, not on the menus, in a pause or
// while the leave-game question is shown.
void TMainForm::UpdateScreenSaver() {
    const bool levelRuns = FScreen == gsGame && !GamePause.Checked && !GameMainExit.Checked && !Shell.FramesSuspended;
    if (levelRuns == screenSaverHeldOff_) return;
    screenSaverHeldOff_ = levelRuns;
    HostWindow.HoldOffScreenSaver(levelRuns);
}

// Typed characters go into a field while edit mode is on over one: the
// options' text or the game-over name. The host learns where it is, for an
// on-screen keyboard or an input method, and when typing ends.
void TMainForm::UpdateTextEntry() {
    std::optional<TRect> field;
    if (GamegoEdit.Checked) {
        const layout::HotRect* hot = FScreen == gsOptions ? &layout::kOptionsTextField
                                     : FScreen == gsGameOver ? &layout::kNameField
                                                             : nullptr;
        if (hot) field = TRect{hot->X1, hot->Y1, hot->X2 + 1, hot->Y2 + 1};
    }
    if (field == textEntryField_) return;
    textEntryField_ = field;
    HostWindow.EditText(field);
}

// The host's own pause and leave controls stand beside a level, never beside
// a menu, where the P and Esc they give would mean something else.
void TMainForm::UpdatePlayControls() {
    const bool shown = FScreen == gsGame;
    if (shown == playControlsShown_) return;
    playControlsShown_ = shown;
    HostWindow.ShowPlayControls(shown);
}

void TMainForm::RunFrameHandler() {
    switch (FScreen) {
        case gsSplash: SplashFrame(); break;
        case gsMainMenu: MainMenuFrame(); break;
        case gsGame: GameFrame(); break;
        case gsHelp: HelpFrame(); break;
        case gsOptions: OptionsFrame(); break;
        case gsHighScores: HighScoresFrame(); break;
        case gsExitConfirm: ExitConfirmFrame(); break;
        case gsExitPromo: ExitPromoFrame(); break;
        case gsGameOver: GameOverFrame(); break;
        case gsAdvert: AdvertFrame(); break;
        case gsNone: break;
    }
}

void TMainForm::LevelEnd() {
    // The level waits for the pause or the leave-game question to end: the
    // next intro must never start under either of them.
    if (GamePause.Checked || GameMainExit.Checked) return;
    if (LevelAdvertConfigured()) {
        // The between-levels credit decides whether an advertisement comes first.
        LevelEndWithAdvertising();
        return;
    }
    ReklamaTimer.SetEnabled(false);
    FScreen = gsGame;
    FNextScreen = gsNone;
    NextLevel();
}

void TMainForm::SimpleFrame(bool fill) {
    SpriteEngine.MoveAll(16);
    SpriteEngine.SweepDead();
    if (fill) DXDraw.GetSurface().Fill(0);
    if (FNextScreen == gsNone) SpriteEngine.DrawAll();
}

void TMainForm::SplashFrame() { SimpleFrame(false); }
void TMainForm::MainMenuFrame() { SimpleFrame(false); }
void TMainForm::HelpFrame() { SimpleFrame(true); }
void TMainForm::HighScoresFrame() { SimpleFrame(true); }
void TMainForm::ExitConfirmFrame() { SimpleFrame(true); }

void TMainForm::Timer1Timer() {
    switch (FScreen) {
        case gsSplash:
            if (StartAdvertConfigured()) {
                LeaveScreen();
                ShowAdvert(TAdKind::akStart);
            } else {
                SetScreen(gsMainMenu);
            }
            Timer1.SetEnabled(false);
            break;
        case gsGame:
            if (Play.LevelIntro) {
                Play.IntroAwaitStart = false;
                Play.LevelIntro = false;
                KillAllOf<TBegin>(SpriteEngine);
                KillAllOf<Bukva>(SpriteEngine);
                CreatePlayerSprites();
            }
            Timer1.SetEnabled(false);
            if (!GamePause.Checked && !GameMainExit.Checked) TimerLevel.SetEnabled(true);
            Play.SingleShotMode = true;
            Shell.FireHeld = false;
            break;
        case gsGameOver:
            if (FScore > HighScores[9].Score) CreateNamePanel();
            Timer1.SetEnabled(false);
            break;
        default:
            break;
    }
}

void TMainForm::DXTimerDeactivate() {
    switch (FScreen) {
        case gsGame:
            if (HostWindow.WindowState() == TWindowState::kMinimized || Play.LevelIntro) Shell.FramesSuspended = true;
            if (GamePause.Checked)
                Shell.PausedByUser = true;
            else
                GamePauseClick();
            if (Play.LevelIntro) {
                SetCaption(kCaptionPaused);
                if (Play.IntroAwaitNumber) Timer2.SetEnabled(false);
                if (Play.IntroAwaitFight) Timer3.SetEnabled(false);
                if (Play.IntroAwaitStart) Timer1.SetEnabled(false);
            }
            break;
        case gsExitPromo:
        case gsAdvert:
            break;
        default:
            if (!Shell.Closing) {
                Shell.FramesSuspended = true;
                SetCaption(kCaptionPaused);
            }
    }
}

void TMainForm::DXTimerActivate() {
    switch (FScreen) {
        case gsGame:
            if (Shell.PausedByUser)
                Shell.PausedByUser = false;
            else
                GamePauseClick();
            if (Play.LevelIntro) {
                SetCaption(kCaption);
                if (Play.IntroAwaitNumber) Timer2.SetEnabled(true);
                if (Play.IntroAwaitFight) Timer3.SetEnabled(true);
                if (Play.IntroAwaitStart) Timer1.SetEnabled(true);
            }
            Shell.FramesSuspended = false;
            break;
        case gsExitPromo:
            break;
        default:
            if (!Shell.Closing) {
                SetCaption(kCaption);
                Shell.FramesSuspended = false;
            }
    }
}

}  // namespace grostan
