// The command line: a table of options, each with the field it sets.

#include "run/command_line.h"

#include "platform/system/desktop.h"

#include <algorithm>
#include <array>
#include <charconv>

#ifndef GROSTAN_VERSION
// Without a version from the build, the version line ends in "0".
#define GROSTAN_VERSION "0"
#endif

namespace grostan {

namespace {

// Sets the option's field from its value (empty when the option takes none).
// Returns an empty string, or what is wrong with the value.
using Apply = std::string (*)(CommandLine& line, std::string_view value);

// One row of the option table. The name, dashes included, is matched whole against the text before
// any '='.
struct Option {
    std::string_view name;       // "--data-dir"
    std::string_view valueName;  // "DIR"; empty when the option takes no value
    std::string_view help;
    Apply apply;
};

// Stores only a non-empty value. The message names what was empty, e.g. "the data folder must not
// be empty".
std::string NonEmpty(std::string& field, std::string_view value, std::string_view what) {
    if (value.empty()) return std::string(what) + " must not be empty";
    field = value;
    return {};
}

// from_chars must consume the whole text: "12x" stops early, while "-1" and "4294967296" fail with
// an error code, so each is refused.
std::string Count(std::optional<uint32_t>& field, std::string_view value) {
    uint32_t number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        return "'" + std::string(value) + "' is not a whole number from 0 to 4294967295";
    field = number;
    return {};
}

// An unknown code leaves the field empty as well as producing the message.
std::string InterfaceLanguage(std::optional<Language>& field, std::string_view value) {
    field = LanguageFromCode(value);
    return field ? std::string() : "'" + std::string(value) + "' is not a language of the game (en, ru)";
}

// The table's order is the order of the --help list. A repeated option simply overwrites its
// field: "--window --fullscreen" leaves fullScreen true.
constexpr std::array kOptions{
    Option{"--help", "", "show this list and exit",
           [](CommandLine& l, std::string_view) { l.action = CommandLine::Action::kHelp; return std::string(); }},
    Option{"--version", "", "show the name and version and exit",
           [](CommandLine& l, std::string_view) { l.action = CommandLine::Action::kVersion; return std::string(); }},
    Option{"--fullscreen", "", "play full screen this time (the saved choice stays)",
           [](CommandLine& l, std::string_view) { l.fullScreen = true; return std::string(); }},
    Option{"--window", "", "play in a window this time (the saved choice stays)",
           [](CommandLine& l, std::string_view) { l.fullScreen = false; return std::string(); }},
    Option{"--lang", "LANG", "the interface's language, en or ru (else the system's; Russian by default)",
           [](CommandLine& l, std::string_view v) { return InterfaceLanguage(l.language, v); }},
    Option{"--data-dir", "DIR", "read Data/ and Music/ from DIR",
           [](CommandLine& l, std::string_view v) { return NonEmpty(l.dataDir, v, "the data folder"); }},
    Option{"--user-dir", "DIR", "keep settings, scores and downloads in DIR",
           [](CommandLine& l, std::string_view v) { return NonEmpty(l.userDir, v, "the user folder"); }},
    Option{"--record", "FILE", "write the game to FILE when it ends (a replay shows it again)",
           [](CommandLine& l, std::string_view v) { return NonEmpty(l.record, v, "the recording's name"); }},
    Option{"--replay", "FILE", "play the game recorded in FILE again",
           [](CommandLine& l, std::string_view v) { return NonEmpty(l.replay, v, "the recording's name"); }},
    Option{"--headless", "", "no window and no sound: replay or bot games as fast as possible",
           [](CommandLine& l, std::string_view) { l.headless = true; return std::string(); }},
    Option{"--bot", "SEED", "the built-in player plays (with --headless and --frames)",
           [](CommandLine& l, std::string_view v) { return Count(l.botSeed, v); }},
    Option{"--frames", "N", "stop after N frames; every such run ends with a summary line",
           [](CommandLine& l, std::string_view v) { return Count(l.frames, v); }},
};

const Option* FindOption(std::string_view name) {
    for (const Option& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

CommandLine Failed(std::string message) {
    CommandLine line;
    line.action = CommandLine::Action::kError;
    line.error = std::move(message);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> args) {
    CommandLine line;
    for (size_t at = 0; at < args.size(); ++at) {
        // A null argument counts as empty and fails as unexpected argument ''.
        const std::string_view arg = args[at] ? args[at] : "";
        // Without '=', find gives npos and substr takes the whole argument as the name.
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // Only "-h" is a short form. Any other word starting with '-' is reported as an unknown
        // option, and a word without one as an unexpected argument.
        const Option* option = arg == "-h" ? FindOption("--help") : arg.starts_with("--") ? FindOption(name) : nullptr;
        if (!option)
            return Failed(arg.starts_with("-") ? "unknown option '" + std::string(name) + "'"
                                               : "unexpected argument '" + std::string(arg) + "'");

        std::string_view value;
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos)
                return Failed("option '" + std::string(name) + "' takes no value");
        } else if (equals != std::string_view::npos) {
            // "--data-dir=" gives an empty value, which NonEmpty then refuses.
            value = arg.substr(equals + 1);
        } else if (at + 1 < args.size() && args[at + 1]) {
            // The next argument is taken whatever it looks like: "--record --headless" records to
            // a file named "--headless".
            value = args[++at];
        } else {
            // The option was last, or a null argument followed it.
            return Failed("option '" + std::string(name) + "' needs " + std::string(option->valueName));
        }

        const std::string problem = option->apply(line, value);
        if (!problem.empty()) return Failed("option '" + std::string(name) + "': " + problem);
        // --help and --version answer at once, whatever follows them.
        if (line.action != CommandLine::Action::kRun) return line;
    }
    return line;
}

std::string Usage() {
    std::string text = "Usage: ";
    text.append(kProgramName).append(" [OPTION]...\nOptions:\n");
    for (const Option& option : kOptions) {
        const size_t start = text.size();
        text.append("  ").append(option.name);
        if (!option.valueName.empty()) text.append(" ").append(option.valueName);
        // Pads the help text to column 22. "  --lang LANG" is 13 characters, so 9 spaces follow;
        // an entry of 20 characters or more gets exactly two.
        text.append(std::max<size_t>(text.size() - start + 2, 22) - (text.size() - start), ' ');
        text.append(option.help).append("\n");
    }
    return text;
}

std::string VersionLine() {
    // GROSTAN_VERSION is joined by literal concatenation, so it must expand to a string literal.
    return std::string(kProgramName) + " (\xD0\x93\xD1\x80\xD0\xBE\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD) " GROSTAN_VERSION;
}

std::optional<int> AnswerWithoutRunning(const CommandLine& line, std::FILE* out, std::FILE* err) {
    switch (line.action) {
        case CommandLine::Action::kRun:
            return std::nullopt;
        case CommandLine::Action::kHelp:
            WriteToTerminal(out, Usage());
            return 0;
        case CommandLine::Action::kVersion:
            WriteToTerminal(out, VersionLine() + "\n");
            return 0;
        case CommandLine::Action::kError:
            break;
    }
    // An error prints its one line, then the whole option list, and returns status 2.
    WriteToTerminal(err, std::string(kProgramName) + ": " + line.error + "\n" + Usage());
    return 2;
}

}  // namespace grostan
