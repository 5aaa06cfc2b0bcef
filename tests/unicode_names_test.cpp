// File names with letters outside ASCII, as every Russian player's folders
// have them ("C:\Users\Иван\Downloads", "C:\Мои игры"). The game carries
// names as UTF-8 text; on Windows a name that reaches an open as plain text is
// read in the ANSI code page and opens another file, so these run under Wine
// with a Russian locale too.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/formats/data_file.h"
#include "platform/system/game_folders.h"
#include "platform/text/text.h"
#include "test_support.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

TEST(UnicodeNames, PathsAndTextGoBothWays) {
    for (const char* name : {"Config.cfg", "C:/Мои игры/Гростан", "Ёжик в тумане.xm", "日本語", "a b  c"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PathUtf8(Utf8Path(name)), name);
    }
    EXPECT_EQ(Utf8Path(""), fs::path());
}

TEST(UnicodeNames, WholeFilesAreReadAndWrittenUnderCyrillicNames) {
    const test::TempFolder folder;
    const fs::path dir = folder / u8"Сохранённые игры";
    fs::create_directories(dir);
    const std::string file = PathUtf8(dir / u8"рекорды.dat");
    WriteWholeFile(file, {1, 2, 3, 250});
    EXPECT_TRUE(fs::is_regular_file(dir / u8"рекорды.dat"));
    EXPECT_EQ(ReadWholeFile(file), (std::vector<uint8_t>{1, 2, 3, 250}));
    EXPECT_THROW(ReadWholeFile(PathUtf8(dir / u8"нет такого")), DataFileError);
}

// --user-dir and --data-dir as the player typed them, relative to where the
// game was started or absolute.
TEST(UnicodeNames, FolderOptionsKeepTheirLetters) {
    const test::TempFolder folder;
    const fs::path working = folder / u8"Рабочий стол";
    fs::create_directories(working);
    struct Case {
        const char* option;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"Мои игры/Гростан", working / u8"Мои игры" / u8"Гростан"},
        {"Мои игры/Гростан/", working / u8"Мои игры" / u8"Гростан"},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        FolderInputs in;
        in.workingFolder = working;
        in.programFolder = working;
        in.userDirOption = c.option;
        in.dataDirOption = c.option;
        in.appData = PathUtf8(folder / u8"Роуминг");
        in.home = in.appData;
        const FolderChoice choice = ChooseFolders(in);
        ASSERT_TRUE(choice.folders) << choice.error;
        if (c.expected.empty()) continue;
        EXPECT_EQ(choice.folders->user, c.expected);
        EXPECT_EQ(choice.folders->data, c.expected);
    }
}

// A folder that holds the data keeps the player's files beside it only when it
// carries the portable mark: on Windows a file the player adds, since the
// installation's own "share" holds the data too and may be the working folder
// of a shortcut or a console; elsewhere the data is the mark.
TEST(UnicodeNames, AFolderHoldingTheDataIsPortableOnlyWithItsMark) {
    const test::TempFolder folder;
    const fs::path share = folder / u8"Программы" / u8"Гростан" / "share";
    fs::create_directories(share / "Data");
    std::ofstream(share / std::string(kDataMarkFile)) << "data";
    FolderInputs in;
    in.workingFolder = share;
    in.programFolder = share.parent_path();
    in.appData = PathUtf8(folder / u8"Роуминг");
    in.home = in.appData;
    in.xdgDataHome = in.appData;

    const bool markIsTheData = PortableMarkFile() == kDataMarkFile;
    const FolderChoice before = ChooseFolders(in);
    ASSERT_TRUE(before.folders) << before.error;
    EXPECT_EQ(before.folders->data, share);
    EXPECT_EQ(before.folders->portable, markIsTheData);
    if (!markIsTheData) {
        EXPECT_NE(before.folders->user, share);
    }

    std::ofstream(share / std::string(PortableMarkFile())) << "";
    const FolderChoice after = ChooseFolders(in);
    ASSERT_TRUE(after.folders) << after.error;
    EXPECT_TRUE(after.folders->portable);
    EXPECT_EQ(after.folders->user, share);
}

}  // namespace
}  // namespace grostan
