#pragma once
// The game unit's own variables, one plain struct per subsystem, held by the
// form: one set per running game, so tests can run many games in one
// process. They stay plain aggregates of plain values: the replay digest
// walks every member of the game-state ones, so a variable added there is
// covered by every replay check without anyone listing it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "libs/FMOD.h"
#include "platform/system/language.h"

namespace grostan {

inline const char* const kSettingsFile = "Config.cfg";

// The window, the pointer and the frame loop.
struct ShellState {
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    bool FireHeld = false;
    bool PointerOutside = false;
    bool FramesSuspended = false;
    bool PausedByUser = false;
    bool WindowResized = false;
    bool Closing = false;
};

// The playing track. It follows the audio device (the order position is the
// one last rendered, the handle counts every load in the process), so it is
// left out of the replay digest.
struct MusicState {
    FMOD::SongHandle SongHandle = 0;
    int32_t LastSongOrder = 0;
};

// How the player plays: with a finger on a touch screen, or with a mouse and
// keys. It follows the input events alone, so a replay finds it again in
// them; it is left out of the replay digest, which recordings of mouse play
// made before touch was known keep unchanged.
struct InputState {
    bool Touch = false;
};

// The menu screens.
struct MenuState {
    uint8_t HelpPage = 1;
    bool RestartMenuMusic = false;
};

// The game screen: the level, its intro and what its parts tell each other.
struct GameplayState {
    int32_t LevelTimeLeft = 0;
    bool LevelIntro = false;
    bool BannerArrived = false;
    bool IntroAwaitNumber = false;
    bool IntroAwaitFight = false;
    bool IntroAwaitStart = false;
    bool SingleShotMode = true;
    bool GameOverPending = false;
    bool LifeLost = false;
    bool ShotFired = false;
    int32_t MaxSoldiers = 0;
    int32_t MaxVehicles = 0;
    double SpawnChance = 0;
    int32_t ShotDamage = 1;
    bool ColonShown = false;
};

// The advertising library's session and the advertisement being waited for.
struct AdvertisingState {
    bool AdsEnabled = false;
    void* AdService = nullptr;
    int32_t PreDownloadResult = 0;  // 0 pending, 1 success, -1 failure
    int32_t DownloadResult = 0;
    bool AdPictureReady = false;
    int32_t AdWaitTicks = 0;
    int32_t AdShowTicks = 0;
};

// How this run meets the world, set before the form is created. Not game
// state: a replay runs with another settings path than its recording.
struct RunOptions {
    std::filesystem::path SettingsFile = kSettingsFile;
    // A recorded, replayed or bot game: no advertisements, nothing sent to the
    // score server, no link opened. Their downloads and answers could not be
    // replayed, and a replay must not send a result twice.
    bool Offline = false;
    // The display mode this run starts in (--fullscreen / --window). Config.cfg
    // keeps the mode it held until the player switches the mode in the game.
    std::optional<bool> FullScreen;
    // Told why Config.cfg could not be saved (the stored file then stays as it
    // was); the program says it where the player can read it.
    std::function<void(const std::string&)> SaveProblem;
    // The interface's words (--lang, else the system's). Russian, the game's
    // own, is what the stored recordings replay in.
    Language InterfaceLanguage = Language::kRussian;
};

}  // namespace grostan
