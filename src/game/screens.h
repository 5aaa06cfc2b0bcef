#pragma once
// Screen identifiers (one byte; 0 means none).

#include <cstdint>

namespace grostan {

enum TGameScreen : uint8_t {
    gsNone = 0,
    gsSplash = 1,
    gsMainMenu = 2,
    gsGame = 3,
    gsHelp = 4,
    gsOptions = 5,
    gsHighScores = 6,
    gsExitConfirm = 7,
    gsExitPromo = 8,
    gsGameOver = 9,
    gsAdvert = 10,
};

enum class TAdKind : uint8_t { akStart = 0, akExit = 1, akLevel = 2 };

}  // namespace grostan
