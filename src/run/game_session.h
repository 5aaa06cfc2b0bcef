#pragma once
// The ways the program can run a game besides plain play: recorded in the
// window, replayed (headless and as fast as possible, or in the window at the
// recorded speed), or played by the built-in bot without a window. Each ends
// with the summary line on standard output.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

#include "platform/host/host.h"

#include "platform/system/language.h"

namespace grostan {

struct SessionOptions {
    std::optional<std::filesystem::path> record;  // write the game to this file at its end
    std::optional<std::filesystem::path> replay;  // play this recording back
    bool headless = false;                        // no window, no audio device, virtual time
    std::optional<uint32_t> botSeed;              // the bot plays, from this seed
    std::optional<uint32_t> frames;               // stop after this many frame ticks
    bool displayChoice = false;                   // --fullscreen or --window given
    // --lang only: a recording holds no language, so these runs never take
    // the system's, and the stored recordings replay in Russian anywhere.
    Language language = Language::kRussian;

    // Plain play: nothing above asked for.
    bool Plain() const { return !record && !replay && !headless && !botSeed && !frames; }
};

// What is wrong with the combination, or empty.
std::string CheckSessionOptions(const SessionOptions& options);

using WindowFactory = std::function<std::unique_ptr<Host>()>;

// Runs the session from the game folder; returns the exit status: 0, 1 when
// the game could not run or a replay did not end as recorded, 2 for options
// that do not go together.
int RunSession(const SessionOptions& options, const WindowFactory& openWindow, std::ostream& out, std::ostream& err);

}  // namespace grostan
