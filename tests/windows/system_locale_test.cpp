// The suite under Wine runs as on a Russian Windows when the test script asks
// for it: the file-name tests mean something only where the ANSI code page
// cannot spell every name.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace grostan {
namespace {

TEST(SystemLocale, TheAnsiCodePageIsTheOneAskedFor) {
    const char* expected = std::getenv("GROSTAN_EXPECT_ANSI_CODE_PAGE");
    if (!expected) GTEST_SKIP() << "no code page asked for";
    EXPECT_EQ(std::to_string(GetACP()), expected);
}

}  // namespace
}  // namespace grostan
