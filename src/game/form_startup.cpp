// Start-up, the surface's initialisation events, closing and shutdown.

#include "game/main_form.h"
#include "game/sprites.h"
#include "links/GoToLink.h"
#include "platform/system/game_folders.h"

namespace grostan {

// The game code reaches the form through this pointer. The constructor sets it and the destructor
// clears it.
TMainForm* MainForm = nullptr;

// Each timer gets the application, an interval and its handler. Each menu item gets a name and a
// click handler. The edit boxes get a position and size.
TMainForm::TMainForm(TApplication& app, Host& host)
    : Application(app),
      HostWindow(host),
      DXDraw(host),
      DXTimer(app.FrameTimer()),
      SpriteEngine(DXDraw.GetSurface()),
      DXWaveList(DXSound),
      Timer1(app, 10000, [this] { Timer1Timer(); }),
      GamePause("Pause", [this] { GamePauseClick(); }),
      GameFullScreen("FullScreen", [this] { GameFullScreenClick(); }),
      TimerLevel(app, 1000, [this] { TimerLevelTimer(); }),
      GameSound("Sound", [this] { GameSoundClick(); }),
      GameMusic("Music", [this] { GameMusicClick(); }),
      GameMainExit("MainExit", [this] { GameMainExitClick(); }),
      GameEnterName("EnterName", [this] { GameEnterNameClick(); }),
      GameSendResult("SendResult", [this] { GameSendResultClick(); }),
      Edit1(448, 72, 113, 21),
      GamegoEdit("goEdit", [this] { GamegoEditClick(); }),
      Edit2(448, 104, 113, 21),
      GameClearHighScore("ClearHighScore", [this] { GameClearHighScoreClick(); }),
      Timer2(app, 500, [this] { Timer2Timer(); }),
      Timer3(app, 1000, [this] { Timer3Timer(); }),
      sharetimer(app, 100, [this] { sharetimerTimer(); }),
      WaitGraphicsTimer(app, 1000, [this] { WaitGraphicsTimerTimer(); }),
      ReklamaTimer(app, 1000, [this] { ReklamaTimerTimer(); }),
      delaytime1(app, 1000, [this] { delaytime1.SetEnabled(false); }),
      TimerShowReklama(app, 1000, [this] { TimerShowReklamaTimer(); }) {
    // The pointer is set first so that handlers and sprites created later can find the form.
    MainForm = this;
    // Every timer is registered with the application. ShutdownOnSignal disables this same set.
    for (TTimer* t : {&Timer1, &TimerLevel, &Timer2, &Timer3, &sharetimer, &WaitGraphicsTimer, &ReklamaTimer,
                      &delaytime1, &TimerShowReklama})
        Application.AddTimer(*t);
}

TMainForm::~TMainForm() {
    // The song is freed before FMOD's mixer is detached.
    StopMusic();
    FMOD::AttachMixer(nullptr);
    Application.SetMainForm(nullptr);
    // The handlers capture this, so they are cleared to keep the frame timer from calling a
    // destroyed form.
    DXTimer.OnTimer = nullptr;
    DXTimer.OnActivate = nullptr;
    DXTimer.OnDeactivate = nullptr;
    // The global is cleared only if it still points at this form.
    if (MainForm == this) MainForm = nullptr;
}

// The handlers are wired before DXDraw.Initialize so the events it raises reach the form.
// FormCreate runs last, once the surface and audio exist.
void TMainForm::Create() {
    Application.SetMainForm(this);
    Texts = TTranslation::Load(ThisRun.InterfaceLanguage);
    Application.SetMessageTitle(Texts.Say(kGameTitle));
    SetCaption(kCaption);
    DXTimer.Interval = 30;
    DXTimer.OnTimer = [this](int lag) { DXTimerTimer(lag); };
    DXTimer.OnActivate = [this] { DXTimerActivate(); };
    DXTimer.OnDeactivate = [this] { DXTimerDeactivate(); };
    DXDraw.Overlay = &Application.Messages();
    DXDraw.OnInitializing = [this] { DXDrawInitializing(); };
    DXDraw.OnInitialize = [this] {
        // The SurfaceReady flag is set before DXDrawInitialize runs, and cleared before
        // DXDrawFinalize runs.
        SpriteEngine.SurfaceReady = true;
        DXDrawInitialize();
    };
    DXDraw.OnFinalize = [this] {
        SpriteEngine.SurfaceReady = false;
        DXDrawFinalize();
    };
    // Audio output is opened on the DXSound mixer, and FMOD is attached to that same mixer.
    DXSound.AttachOutput(HostWindow.OpenAudio(DXSound.GetMixer()));
    FMOD::AttachMixer(&DXSound.GetMixer());

    // The surface initialises itself in window mode while the form is built.
    DXDraw.Initialize();
    FormCreate();
}

void TMainForm::SetCaption(const char* cp1251) {
    // The translated caption is kept in caption_ and shown on the host window.
    caption_ = Texts.Say(cp1251);
    HostWindow.SetCaption(caption_);
}

void TMainForm::DXDrawInitializing() {
    // Full screen drops the border. Windowed mode restores the normal state and the border.
    if (DXDraw.FullScreen) {
        HostWindow.SetBorderless(true);
    } else {
        HostWindow.SetWindowState(TWindowState::kNormal);
        HostWindow.SetBorderless(false);
    }
}

void TMainForm::DXDrawInitialize() {
    HostWindow.SetWindowState(TWindowState::kNormal);
    DXTimer.Enabled = true;
    DXWaveList.LoadFromFile(DataFile(kMusicFile));
}

void TMainForm::FormCreate() {
    Shell.WindowResized = false;
    Shell.Closing = false;
    // The generator is seeded from the clock, so each run rolls differently.
    Rand.Randomize(HostWindow.NowMs());
    HostWindow.SetArrowCursor(false);  // the game draws its own pointers from here on

    // 16-bit surfaces need no palette, so the collection's colour table is not built.
    ImageList.LoadFromFile(DataFile(kGraphicFile));
    // Another language's pictures replace the ones whose words differ, by name.
    if (ThisRun.InterfaceLanguage != Language::kRussian && LanguageAvailable(ThisRun.InterfaceLanguage))
        ImageList.OverrideFromFile(DataFile(LanguageFolder(ThisRun.InterfaceLanguage) + "/Graphic.dxg"));

    Play.GameOverPending = false;
    Play.LifeLost = false;
    Play.LevelIntro = false;
    Play.BannerArrived = false;
    Shell.PausedByUser = false;
    Shell.FramesSuspended = false;

    for (TMenuItem* item : {&GamePause, &GamegoEdit, &GameMainExit, &GameEnterName, &GameSendResult,
                            &GameClearHighScore, &GameFullScreen})
        item->Checked = false;
    GameSound.Checked = true;
    GameMusic.Checked = true;

    ResetHighScores();
    savedFullScreen_ = false;
    ReadConfig();
    // The command-line display mode is applied after ReadConfig, so it wins for this run.
    if (ThisRun.FullScreen) StartInDisplayMode(*ThisRun.FullScreen);

    // Offline runs neither read advertising settings nor bind advertising.
    Ads.AdsEnabled = !ThisRun.Offline;
    if (Ads.AdsEnabled) ReadAdSettings();
    if (Ads.AdsEnabled) BindAdvertising();

    FAdCredit = 0;
    // FShareScreen exists from here on. EnterExitPromo, ExitPromoFrame and FormCloseQuery all
    // dereference it.
    FShareScreen = std::make_unique<TShareScreen>();
    FShareScreen->ReadPromoFile();
    SetScreen(gsSplash);
}

// The mode asked for on the command line is shown, and the stored one is what
// Config.cfg keeps.
void TMainForm::StartInDisplayMode(bool fullScreen) {
    // Toggling goes through the menu handler, so the display changes the usual way.
    // fullScreenToSave_ is then set from savedFullScreen_.
    if (fullScreen != GameFullScreen.Checked) GameFullScreenClick();
    fullScreenToSave_ = savedFullScreen_;
}

void TMainForm::Close() {
    // The application terminates only when FormCloseQuery agrees.
    if (FormCloseQuery()) Application.Terminate();
}

bool TMainForm::FormCloseQuery() {
    // Splash and advert screens ignore the close request. The game pauses its level timer and
    // opens the exit dialog sprite. Exit confirmation closes only at a zero countdown. The exit
    // promo shuts down once the countdown is 1 or less. Other screens move to exit confirmation.
    switch (FScreen) {
        case gsSplash:
        case gsAdvert:
            return false;
        case gsGame:
            GamePause.Checked = false;
            GameMainExit.Checked = true;
            TimerLevel.SetEnabled(false);
            NewSprite<TMainExit>(&SpriteEngine);
            return false;
        case gsExitConfirm:
            // Only sharetimer counts FCountdown down.
            return FShareScreen->FCountdown == 0;
        case gsExitPromo:
            if (FShareScreen->FCountdown > 1) return false;
            ShutdownSequence();
            return true;
        default:  // 0, main menu, help, options, high scores, game over
            SetScreen(gsExitConfirm);
            return false;
    }
}

void TMainForm::ShutdownOnSignal() {
    // The guard makes a second signal do nothing.
    if (Shell.Closing) return;
    Shell.Closing = true;
    for (TTimer* t : {&Timer1, &TimerLevel, &Timer2, &Timer3, &sharetimer, &WaitGraphicsTimer, &ReklamaTimer,
                      &delaytime1, &TimerShowReklama})
        t->SetEnabled(false);
    DXTimer.Enabled = false;
    DXTimer.OnTimer = nullptr;
    FNextScreen = gsNone;
    // The config is written before music and audio are torn down.
    WriteConfig();
    StopMusic();
    DXSound.AttachOutput(nullptr);  // closes the audio device
    SpriteEngine.Clear();
    FScreen = gsNone;
    Application.Terminate();
}

void TMainForm::ShutdownSequence() {
    // Only five of the timers are stopped here, unlike in ShutdownOnSignal.
    for (TTimer* t : {&Timer1, &sharetimer, &Timer2, &Timer3, &TimerLevel}) t->SetEnabled(false);
    DXTimer.Enabled = false;
    KillAllOf<TTerror>(SpriteEngine);
    // Closing is set before the sweep, so ExitPromoFrame draws nothing more.
    Shell.Closing = true;
    SpriteEngine.SweepDead();
    DXTimer.OnTimer = nullptr;  // the frame timer is gone
    FNextScreen = gsNone;
    StopMusic();
    DXDraw.Finalize();
    SpriteEngine.Clear();
    FScreen = gsNone;
    // The play link opens only when the run is not offline.
    if (!ThisRun.Offline) OpenPlayUrl();
}

}  // namespace grostan
