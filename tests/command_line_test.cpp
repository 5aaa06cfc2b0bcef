// The command line: every option, its value forms and the faults that stop
// the program before it opens a window.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run/command_line.h"

namespace grostan {
namespace {

using Action = CommandLine::Action;

// Passes the options alone, with no program name in front: {"--help"} gives kHelp below, so the
// first element is already read as an option.
CommandLine Parse(const std::vector<const char*>& args) { return ParseCommandLine(args); }

// Each row gives the arguments and the fields they must leave; fullScreen stays empty unless
// --fullscreen or --window appears, and the folders stay empty strings unless named.
TEST(CommandLineParse, EachOptionSetsItsField) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        std::optional<bool> fullScreen;
        std::string dataDir;
        std::string userDir;
    };
    // In the last row --version ends the parse at once, so --bogus is never looked at, yet
    // --window before it has already set fullScreen to false; the "--data-dir --window" row shows
    // a value is taken as it stands even when it starts with two dashes.
    const Case cases[] = {
        {{}, Action::kRun, std::nullopt, "", ""},
        {{"--help"}, Action::kHelp, std::nullopt, "", ""},
        {{"-h"}, Action::kHelp, std::nullopt, "", ""},
        {{"--version"}, Action::kVersion, std::nullopt, "", ""},
        {{"--fullscreen"}, Action::kRun, true, "", ""},
        {{"--window"}, Action::kRun, false, "", ""},
        {{"--fullscreen", "--window"}, Action::kRun, false, "", ""},  // the last one counts
        {{"--data-dir", "/opt/g"}, Action::kRun, std::nullopt, "/opt/g", ""},
        {{"--data-dir=/opt/g"}, Action::kRun, std::nullopt, "/opt/g", ""},
        {{"--user-dir", "u", "--data-dir", "d"}, Action::kRun, std::nullopt, "d", "u"},
        {{"--user-dir=a=b"}, Action::kRun, std::nullopt, "", "a=b"},        // only the first '=' splits
        {{"--data-dir", "--window"}, Action::kRun, std::nullopt, "--window", ""},  // a value may look like an option
        {{"--window", "--version", "--bogus"}, Action::kVersion, false, "", ""},  // answered at once
    };
    for (const Case& c : cases) {
        // The joined arguments name the failing row in the trace, and line.error is streamed with
        // the action check so an unexpected kError shows why.
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.action) << line.error;
        EXPECT_EQ(line.fullScreen, c.fullScreen);
        EXPECT_EQ(line.dataDir, c.dataDir);
        EXPECT_EQ(line.userDir, c.userDir);
    }
}

TEST(CommandLineParse, RecordReplayAndBotOptionsSetTheirFields) {
    struct Case {
        std::vector<const char*> args;
        std::string record, replay;
        bool headless;
        std::optional<uint32_t> botSeed, frames;
    };
    // "--bot 0" shows zero is a seed and not an absent one, 4294967295 shows the whole unsigned
    // 32-bit range is taken, and in the last row --replay takes "--frames" as its file name, so
    // frames stays empty.
    const Case cases[] = {
        {{"--record", "game.rec"}, "game.rec", "", false, std::nullopt, std::nullopt},
        {{"--headless", "--replay=game.rec"}, "", "game.rec", true, std::nullopt, std::nullopt},
        {{"--headless", "--bot", "0", "--frames", "120000", "--record", "b.rec"}, "b.rec", "", true, 0u, 120000u},
        {{"--bot=4294967295", "--frames=1"}, "", "", false, 4294967295u, 1u},
        {{"--replay", "--frames"}, "", "--frames", false, std::nullopt, std::nullopt},  // a file may be named so
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, Action::kRun) << line.error;
        EXPECT_EQ(line.record, c.record);
        EXPECT_EQ(line.replay, c.replay);
        EXPECT_EQ(line.headless, c.headless);
        EXPECT_EQ(line.botSeed, c.botSeed);
        EXPECT_EQ(line.frames, c.frames);
    }
}

// An empty language leaves the choice to the system; the value is read without regard to case (EN
// is English), though option names are not, as "--Help" being unknown shows.
TEST(CommandLineParse, TheLanguageIsTheSystemsUnlessNamed) {
    EXPECT_EQ(Parse({}).language, std::nullopt);
    EXPECT_EQ(Parse({"--lang", "en"}).language, Language::kEnglish);
    EXPECT_EQ(Parse({"--lang=ru"}).language, Language::kRussian);
    EXPECT_EQ(Parse({"--lang=EN", "--window"}).language, Language::kEnglish);
}

TEST(CommandLineParse, FaultsNameTheArgumentInOneLine) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // Each fault ends the parse with kError and one line naming the option as typed. A missing
    // value ("needs DIR") and an empty one after '=' give different messages. 4294967296 is one
    // past the unsigned 32-bit limit, so it fails like -1 and 12k. In "--bogus --help" the fault
    // wins because it comes first.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--"}, "unknown option '--'"},
        {{"--Help"}, "unknown option '--Help'"},
        {{"save.cfg"}, "unexpected argument 'save.cfg'"},
        {{"--data-dir"}, "option '--data-dir' needs DIR"},
        {{"--window", "--user-dir"}, "option '--user-dir' needs DIR"},
        {{"--data-dir="}, "option '--data-dir': the data folder must not be empty"},
        {{"--user-dir", ""}, "option '--user-dir': the user folder must not be empty"},
        {{"--window=yes"}, "option '--window' takes no value"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},  // the first fault wins
        {{"--record"}, "option '--record' needs FILE"},
        {{"--replay="}, "option '--replay': the recording's name must not be empty"},
        {{"--bot", "-1"}, "option '--bot': '-1' is not a whole number from 0 to 4294967295"},
        {{"--frames", "4294967296"}, "option '--frames': '4294967296' is not a whole number from 0 to 4294967295"},
        {{"--frames", "12k"}, "option '--frames': '12k' is not a whole number from 0 to 4294967295"},
        {{"--headless=1"}, "option '--headless' takes no value"},
        {{"--lang", "de"}, "option '--lang': 'de' is not a language of the game (en, ru)"},
        {{"--lang="}, "option '--lang': '' is not a language of the game (en, ru)"},
        {{"--lang"}, "option '--lang' needs LANG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, Action::kError);
        EXPECT_EQ(line.error, c.error);
        // The message must stay on one line because the answer prints it after "grostan: " and
        // ends it with a newline before the usage.
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    }
}

// What main prints and returns for each answer; a temporary file stands in
// for stdout and stderr.
struct Answer {
    // Empty when main is to go on and run the game instead of exiting.
    std::optional<int> status;
    std::string out;
    std::string err;
};

Answer AnswerFor(const CommandLine& line) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Answer a;
    a.status = AnswerWithoutRunning(line, out, err);
    const auto slurp = [](std::FILE* f) {
        // ftell gives the number of bytes written, since the position still sits after the last
        // write; the string is sized from it, the file rewound and read back, and fread's count
        // trims the string if fewer bytes come.
        std::string text(static_cast<size_t>(std::ftell(f)), '\0');
        std::rewind(f);
        text.resize(std::fread(text.data(), 1, text.size(), f));
        std::fclose(f);
        return text;
    };
    a.out = slurp(out);
    a.err = slurp(err);
    return a;
}

TEST(CommandLineAnswer, HelpAndVersionGoToStdoutAndErrorsExitTwoWithUsage) {
    // A plain run is not answered here: no status, and nothing printed on either stream.
    const Answer run = AnswerFor(Parse({"--window"}));
    EXPECT_FALSE(run.status.has_value());
    EXPECT_EQ(run.out + run.err, "");

    const Answer help = AnswerFor(Parse({"--help"}));
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, Usage());
    EXPECT_EQ(help.err, "");

    const Answer version = AnswerFor(Parse({"--version"}));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, VersionLine() + "\n");
    EXPECT_EQ(version.err, "");

    // A fault exits with 2 and leaves stdout empty; stderr gets the program name, the message, a
    // newline and then the whole usage.
    const Answer error = AnswerFor(Parse({"--bogus"}));
    EXPECT_EQ(error.status, 2);
    EXPECT_EQ(error.out, "");
    EXPECT_EQ(error.err, "grostan: unknown option '--bogus'\n" + Usage());
}

TEST(CommandLineAnswer, UsageListsEveryOptionAndVersionNamesTheGame) {
    const std::string usage = Usage();
    // Each option must appear indented by two spaces, with its placeholder where it takes one, and
    // be followed by a space.
    for (const char* option : {"--help", "--version", "--fullscreen", "--window", "--data-dir DIR", "--user-dir DIR",
                               "--record FILE", "--replay FILE", "--headless", "--bot SEED", "--frames N"})
        EXPECT_NE(usage.find(std::string("  ") + option + " "), std::string::npos) << option;
    const std::string version = VersionLine();
    // rfind from position 0 checks that the line begins with "grostan ".
    EXPECT_EQ(version.rfind("grostan ", 0), 0u);
    EXPECT_NE(version.find("\xD0\x93\xD1\x80\xD0\xBE\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD"), std::string::npos);  // Гростан
    // The cast keeps a byte above 127 from reaching isdigit as a negative value, which it does not
    // accept.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.back())));
}

}  // namespace
}  // namespace grostan
