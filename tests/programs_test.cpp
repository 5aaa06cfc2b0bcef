// Running the build's tools: all started at once, all waited for, the first
// failure named, and arguments delivered exactly as given (no shell between).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/system/programs.h"
#include "test_support.h"

namespace grostan {
namespace {

// Each case lists commands to run together, whether a failure is expected, the index of the first
// failing command and the start of its reason.
TEST(Programs, TheFirstFailureIsNamedAndEveryChildIsWaitedFor) {
    struct Case {
        std::vector<std::vector<std::string>> commands;
        bool fails;
        size_t index;
        const char* reasonStart;
    };
    // "kill -TERM $$" makes the shell signal itself. The last case is one command with no
    // arguments at all, which cannot be started.
    const Case cases[] = {
        {{{"true"}, {"true"}}, false, 0, ""},
        {{{"true"}, {"sh", "-c", "exit 3"}}, true, 1, "ended with status 3"},
        {{{"sh", "-c", "kill -TERM $$"}}, true, 0, "killed by signal"},
        {{{"true"}, {"grostan-no-such-program"}}, true, 1, "cannot start"},
        {{{}}, true, 0, "cannot start"},
    };
    for (const Case& c : cases) {
        const auto failure = RunProgramsAndWait(c.commands);
        // The command count in the message tells the cases apart.
        ASSERT_EQ(failure.has_value(), c.fails) << c.commands.size();
        if (!failure) continue;
        EXPECT_EQ(failure->index, c.index);
        // Only the start of the reason is fixed, so the rest, such as the signal's name, may vary.
        EXPECT_TRUE(failure->reason.starts_with(c.reasonStart)) << failure->reason;
    }
}

TEST(Programs, ArgumentsArriveAsGivenWithoutAShell) {
    const test::TempFolder dir;
    const std::filesystem::path out = dir / "out";
    // Blanks, a semicolon, $( ), both quote kinds and non-ASCII bytes would all be changed or run
    // by a shell.
    const std::string tricky = "a b; rm -rf / $(echo x) 'q' \"w\" \xD1\xEB\xEE\xE2\xEE";  // and Windows-1251 bytes
    // In sh -c the word after the script becomes $0, so tricky is $1 and the output path is $2.
    // printf %s writes tricky with no newline, and an empty optional means nothing failed.
    ASSERT_FALSE(RunProgramsAndWait({{"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", tricky, out.string()}}));
    std::ifstream in(out, std::ios::binary);
    // Reading in binary and comparing whole strings checks every byte, the non-ASCII ones
    // included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), tricky);
}

}  // namespace
}  // namespace grostan
