#pragma once
// TMainForm: the game's one window. It owns every component (surface, image
// and sound collections, sprite engine, timers, switch items, text holders)
// and the state the subsystems share. Its methods are split by subsystem
// over the files of this folder (form_startup, screen_machine, input,
// menu_commands, menu_screens, gameplay and its parts, high_score_table,
// settings, form_audio, advertising, exit_promo).

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/layout.h"
#include "codec/submission_rules.h"
#include "game/advertising.h"
#include "game/form_state.h"
#include "game/high_scores.h"
#include "game/screens.h"
#include "game/translation.h"
#include "libs/FMOD.h"
#include "platform/forms/application.h"
#include "platform/dx/dxdraw.h"
#include "platform/dx/image_list.h"
#include "platform/formats/picture.h"
#include "platform/pixels/random.h"
#include "platform/dx/sprite_engine.h"
#include "platform/forms/timers.h"
#include "platform/forms/vcl.h"
#include "platform/dx/wave_list.h"
#include "promo/Share.h"

namespace grostan {

inline const char* const kCaption = kGameTitle;  // "Гростан"
inline const char* const kCaptionPaused = "\xC3\xF0\xEE\xF1\xF2\xE0\xED [\xCF\xC0\xD3\xC7\xC0]";  // "Гростан [ПАУЗА]"
inline const char* const kGraphicFile = "Data/Graphic.dxg";
inline const char* const kMusicFile = "Data/Music.dxw";

class TMainForm : public TFormEvents, public TShareWindow {
public:
    TMainForm(TApplication& app, Host& host);
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Builds the components (the surface initialises itself, which loads the
    // sound collection), then runs FormCreate. Throws DataFileError when a
    // collection file is missing or damaged.
    void Create();

    // ---- Components, in their declared order.
    TApplication& Application;
    Host& HostWindow;
    TDXDraw DXDraw;
    TDXImageList ImageList;
    TDXTimer& DXTimer;
    TSpriteEngine SpriteEngine;
    TDXSound DXSound;
    TDXWaveList DXWaveList;
    TTimer Timer1;
    TMenuItem GamePause;
    TMenuItem GameFullScreen;
    TTimer TimerLevel;
    TMenuItem GameSound;
    TMenuItem GameMusic;
    TMenuItem GameMainExit;
    TMenuItem GameEnterName;
    TMenuItem GameSendResult;
    TEdit Edit1;
    TMenuItem GamegoEdit;
    TEdit Edit2;
    TMenuItem GameClearHighScore;
    TTimer Timer2;
    TTimer Timer3;
    TTimer sharetimer;
    TTimer WaitGraphicsTimer;
    TTimer ReklamaTimer;
    TTimer delaytime1;
    TTimer TimerShowReklama;

    // ---- The form's own state that several subsystems share, in order.
    TGameScreen FScreen = gsNone;
    TGameScreen FNextScreen = gsNone;
    int32_t FLevel = 0;
    int32_t FScene = 0;
    int32_t FScore = 0;
    int32_t FLives = 0;
    int32_t FHealth = 0;
    std::string FAddText;
    std::string FPlayerName;
    int32_t FSoldiersAlive = 0;
    int32_t FVehiclesAlive = 0;
    std::unique_ptr<TShareScreen> FShareScreen;
    double FAdCredit = 0;

    // ---- The game unit's variables, by subsystem (form_state.h).
    ShellState Shell;
    InputState Input;
    MusicState Music;
    MenuState Menus;
    GameplayState Play;
    AdvertisingState Ads;
    RunOptions ThisRun;  // set before Create
    TTranslation Texts;  // the game's own texts in ThisRun's language, loaded by Create

    PascalRandom Rand;  // the game's one generator

    // ---- Start-up and closing (form_startup.cpp).
    void FormCreate();
    bool FormCloseQuery();  // true: the window may close
    void FormResize() { Shell.WindowResized = true; }
    void DXDrawInitializing();
    void DXDrawInitialize();
    void DXDrawFinalize() {}
    void Close() override;  // asks the window to close: runs the close query
    bool PointerPosition(int& x, int& y) const override { return HostWindow.PointerPosition(x, y); }
    // Links and link files reach the desktop only in a run that touches the world.
    void OpenFile(const std::string& name) override;
    // A shutdown signal: settings written, audio closed, the program ends
    // at once, with no question, no promo screen and no link opened.
    void ShutdownOnSignal();
    void SetCaption(const char* cp1251);
    // The letters typed and written in the text fields: the Russian
    // interface keeps its own; the English one adds Latin a..z.
    NameAlphabet NameLetters() const {
        return ThisRun.InterfaceLanguage == Language::kRussian ? NameAlphabet::kRussian : NameAlphabet::kRussianAndLatin;
    }
    const std::string& Caption() const { return caption_; }

    // ---- Screen machine and frame loop (screen_machine.cpp).
    void SetScreen(TGameScreen screen);
    void LeaveScreen();
    void DXTimerTimer(int lagCount);
    void DXTimerActivate();
    void DXTimerDeactivate();
    void Timer1Timer();
    void SplashFrame();
    void MainMenuFrame();
    void HelpFrame();
    void HighScoresFrame();
    void ExitConfirmFrame();

    // ---- Switch commands (menu_commands.cpp).
    void GamePauseClick();
    void GameFullScreenClick();
    void GameSoundClick();
    void GameMusicClick();
    void GameMainExitClick();

    // ---- Menu screens (menu_screens.cpp).
    void EnterSplash();
    void EnterMainMenu();
    void EnterHelp();
    void EnterOptions();
    void EnterHighScores();
    void EnterExitConfirm();
    void EnterGameOver();
    void OptionsFrame();
    void GameOverFrame();
    void BuildHelpPage(int page);
    void WriteNumber(int Value, int X, int Y, const std::string& Prefix, double Scale);  // left-aligned at X

    // ---- Gameplay (game screen files).
    void TimerLevelTimer();
    void Timer2Timer();
    void Timer3Timer();
    void StartNewGame();
    void NextLevel();
    void ClearIntroWaits();
    void GameFrame();
    void CreatePlayerSprites();  // gun and game crosshair when a level starts
    static double LevelCurve(int n, double Step, double Offset, double Scale);
    void BuildScene1();
    void BuildScene2();
    void BuildScene3();
    void BuildScene4();
    void Shoot(int X, int Y);  // one pull of the trigger at a surface point
    void ShowFireMode();

    // ---- Bitmap text and counters (text_sprites.cpp).
    static void SplitDigits(int N, std::vector<int>& Digits);  // most significant first; 0 and below give [0]
    void ShowTime();
    void ShowLives();
    void ShowHealth();
    void ShowLevel();
    void ShowScore(int CenterX, int Y, const std::string& Prefix);
    void WriteText(const std::string& Text, double Scale, double X, double Y);

    // ---- Name entry, high-score table and settings file.
    std::array<TLocal_HighScores, 10> HighScores = DefaultHighScores;
    void GameEnterNameClick();
    void GameSendResultClick();
    void GamegoEditClick();
    void GameClearHighScoreClick();
    void ResetHighScores();
    void InsertHighScore();  // pushes the rows it passes down one place
    void CreateNamePanel();  // crosshair and name panel after the game-over delay
    void ReadConfig();
    void ReadConfigFrom(std::istream& in);
    void WriteConfig();

    // ---- Score server and links (score_server.cpp).
    void SubmitScore();
    void GoWeb(const std::string& URL);

    // ---- Advertising and the exit promo screen.
    TVomarkParams FAdParams;
    TAdKind FAdKind = TAdKind::akStart;
    int32_t FAdLeft = 0;
    int32_t FAdTop = 0;
    PixelBlock FAdPicture;
    PixelBlock FAdBackground;
    bool FAdPictureWritten = false;  // the last download reached its file
    void StartAdBackgroundLoad();
    void ReadAdSettings();
    void ReadAdSettingsFrom(std::istream& in);
    void BindAdvertising();
    // The library's callbacks; they act on the running form.
    static bool OnPreDownload(const char* zone);
    static bool OnDownloadComplete(const char* zone, const char* name, const void* data, int32_t size);
    int32_t AdShowSeconds() const;  // the showing time of FAdKind
    const std::string& AdZone() const;
    const std::string& AdImpression() const;
    void FitAdPicture(const TPicture& picture);  // FAdPicture, FAdLeft, FAdTop from the area settings
    void DrawAdvertPicture(Surface& surface) const;  // background, frame and picture
    bool PrepareAdPicture();  // false: a picture could not be read, the advertisement is skipped
    void SkipAdvert();        // no picture: go on as if the advertisement had ended
    void SplashAdvertisingStep();
    bool StartAdvertConfigured() const;
    bool LevelAdvertConfigured() const;
    bool ExitAdvertConfigured() const;
    void LevelEndWithAdvertising();
    void ShowAdvert(TAdKind kind);
    void LeaveAdvert();
    void EndAdvertEarly();  // a click or key during the advertisement
    void AdvertFrame();
    void WaitGraphicsTimerTimer();
    void ReklamaTimerTimer();
    void TimerShowReklamaTimer();
    void EnterExitPromo();
    void ExitPromoFrame();
    void sharetimerTimer();

    // ---- Sound effects and music (form_audio.cpp).
    void PlaySound(const std::string& name);
    void StopSound(const std::string& name, int kind);
    void PlayMusic(const std::string& track);
    void StopMusic();
    void CheckMusic();  // the frame loop's music check
    int CountEnemiesOfKind(int kind);

    // ---- Input (input.cpp): the host's events reach the form here.
    void HandleInput(const HostEvent& event) override;
    void DXDrawMouseMove(TShiftState shift, int x, int y);
    void DXDrawMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void DXDrawMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void FormKeyDown(uint16_t key, TShiftState shift);
    void FormKeyPress(unsigned char key);
    // Clicks of the screens with hot rectangles, tested against MouseX, MouseY.
    void MainMenuClick();
    void MainExitClick();
    void HelpClick();
    void OptionsClick();
    void HighScoresClick();
    void ExitConfirmClick();
    void GameOverClick();
    // The hot rectangles a finger can press on the screen shown now.
    std::span<const layout::HotRect> TouchButtons() const;

private:
    void ShutdownSequence();
    void RunFrameHandler();
    void LevelEnd();
    void SimpleFrame(bool fill);
    void CreateTiledBackground(const char* picture, int z);
    void StartInDisplayMode(bool fullScreen);
    void UpdateScreenSaver();
    bool screenSaverHeldOff_ = false;
    void UpdateTextEntry();
    std::optional<TRect> textEntryField_;  // what the host was last told
    void UpdatePlayControls();
    bool playControlsShown_ = false;  // what the host was last told
    WindowPlacement savedPlacement_;
    bool savedFullScreen_ = false;            // line 1 of Config.cfg as read at start
    std::optional<bool> fullScreenToSave_;    // set while the run's own mode is shown

    std::string caption_;

    // The advertisement's own: its frame colour, and the downloaded picture
    // as the library decoded it, once the file is written.
    uint16_t FAdBorderColor = 0;
    std::optional<PixelBlock> FAdDownloadedPicture;
    bool FAdPictureFromLibrary = false;  // decoded there already: no second try here
    // The background, read and stretched on a worker from the moment the zone is entered.
    std::future<std::optional<PixelBlock>> FAdBackgroundLoad;
};

// The one form of the running game; sprites read the shared state through it.
extern TMainForm* MainForm;

}  // namespace grostan
