#pragma once
// The program's command line, parsed into a plain struct before anything
// else starts: no window, no data, so "--version" and "--help" answer at once.
// Each option is one row of the table in command_line.cpp; a new option is a
// new field here and a new row there.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/language.h"

namespace grostan {

inline constexpr std::string_view kProgramName = "grostan";

struct CommandLine {
    // What main does with the run.
    enum class Action { kRun, kHelp, kVersion, kError };

    Action action = Action::kRun;
    std::string error;                   // one line, set with kError
    std::optional<bool> fullScreen;      // --fullscreen / --window, this run only
    std::string dataDir;                 // --data-dir: where Data/ and Music/ are
    std::string userDir;                 // --user-dir: where the player's files go
    std::string record;                  // --record FILE: write the game down when it ends
    std::string replay;                  // --replay FILE: play a recorded game again
    bool headless = false;               // --headless: no window, no sound device, virtual time
    std::optional<uint32_t> botSeed;     // --bot SEED: the built-in player plays
    std::optional<uint32_t> frames;      // --frames N: stop after N frames
    std::optional<Language> language;    // --lang en|ru: else the system's language
};

// args: the arguments after the program name. Both "--name value" and
// "--name=value" are accepted. The first fault stops parsing with kError.
CommandLine ParseCommandLine(std::span<const char* const> args);

// The option list, one line per option, for --help and after an error.
std::string Usage();

// "grostan (Гростан) 1.2.3": the answer to --version.
std::string VersionLine();

// How main answers kHelp, kVersion and kError: prints to out or err and
// returns the exit status (0 for help and version, 2 for an error). Returns
// nothing for kRun: the game starts.
std::optional<int> AnswerWithoutRunning(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace grostan
