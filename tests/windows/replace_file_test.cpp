// Config.cfg's replacement on Windows while another program holds the file
// open for a moment, as an antivirus, the search indexer or a sync client do.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>

#include "../test_support.h"
#include "platform/system/files.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

// Held open as those programs hold it: shared for reading and writing, but not
// for deleting or renaming over.
HANDLE HoldOpen(const fs::path& file) {
    return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(ReplaceHeldFile, AFileHeldThroughoutIsReportedAndKept) {
    const test::TempFolder folder;
    const fs::path file = folder / u8"Настройки.cfg";
    test::WriteFileText(file, "old");
    const HANDLE held = HoldOpen(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string problem = ReplaceFileContents(file, "new");
    CloseHandle(held);
    EXPECT_NE(problem.find("cannot replace"), std::string::npos) << problem;
    EXPECT_EQ(test::ReadFileText(file), "old");
    EXPECT_FALSE(fs::exists(folder / u8"Настройки.cfg.tmp"));
}

TEST(ReplaceHeldFile, AFileLetGoWhileTheWriterWaitsIsReplaced) {
    const test::TempFolder folder;
    const fs::path file = folder / "Config.cfg";
    test::WriteFileText(file, "old");
    HANDLE held = HoldOpen(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string problem = "not done";
    std::thread writer([&] { problem = ReplaceFileContents(file, "new"); });
    // Let go once the new file is being written (it stays there while the
    // writer tries again): the replace then succeeds at once or at a later
    // try, never fails.
    const bool started = test::WaitUntil([&] { return fs::exists(folder / "Config.cfg.tmp"); });
    CloseHandle(held);
    writer.join();
    ASSERT_TRUE(started);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(test::ReadFileText(file), "new");
}

}  // namespace
}  // namespace grostan
