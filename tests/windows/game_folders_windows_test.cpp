// Where the data is and the options, as Windows lays the game out: grostan.exe
// with its data in "share" beside it (installed or unpacked from the zip),
// the player's files in %APPDATA%\Grostan, and a folder holding the data
// portable only with the player's "portable.txt" in it, since the installed
// "share" holds the data too and may be where a shortcut or a console starts
// the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../test_support.h"
#include "platform/system/game_folders.h"
#include "platform/text/text.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

using test::Touch;

TEST(GameFoldersOnWindows, ChoiceByWhereTheDataIsTheMarkAndTheOptions) {
    ASSERT_EQ(PortableMarkFile(), "portable.txt");
    const test::TempFolder root;
    const fs::path installed = root / u8"Программы" / "Grostan";  // grostan.exe, share\Data
    const fs::path unpacked = root / u8"Загрузки" / "grostan";     // the same, portable.txt in share
    const fs::path beside = root / "beside";                        // Data beside grostan.exe
    const fs::path marked = root / "marked";                        // the same with portable.txt
    const fs::path roaming = root / "AppData" / "Roaming";
    const fs::path appData = roaming / "Grostan";
    Touch(installed / "share" / kDataMarkFile);
    Touch(unpacked / "share" / kDataMarkFile);
    Touch(unpacked / "share" / PortableMarkFile());
    Touch(beside / kDataMarkFile);
    Touch(marked / kDataMarkFile);
    Touch(marked / PortableMarkFile());

    struct Case {
        const char* what;
        fs::path working, program;
        std::string dataDir, userDir;
        fs::path data, user;
        bool portable;
    };
    const Case cases[] = {
        {"installed, from its shortcut", installed, installed, "", "", installed / "share", appData, false},
        {"installed, started in share", installed / "share", installed, "", "", installed / "share", appData, false},
        {"installed, started from elsewhere", root.Path(), installed, "", "", installed / "share", appData, false},
        {"unpacked, its share marked, started in share", unpacked / "share", unpacked, "", "", unpacked / "share",
         unpacked / "share", true},
        {"unpacked, started beside the program: the mark is in share", unpacked, unpacked, "", "", unpacked / "share",
         appData, false},
        {"data beside the program without the mark", root.Path(), beside, "", "", beside, appData, false},
        {"data beside the program with the mark", root.Path(), marked, "", "", marked, marked, true},
        {"--user-dir with letters and spaces", installed, installed, "", "Мои игры\\Гростан", installed / "share",
         installed / u8"Мои игры" / u8"Гростан", false},
        {"--user-dir on another drive", installed, installed, "", "D:\\Игры", installed / "share", u8"D:\\Игры",
         false},
        {"--data-dir beats the mark", marked, marked, "..\\beside", "", beside, appData, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FolderInputs in;
        in.workingFolder = c.working;
        in.programFolder = c.program;
        in.dataDirOption = c.dataDir;
        in.userDirOption = c.userDir;
        in.appData = PathUtf8(roaming);
        const FolderChoice choice = ChooseFolders(in);
        ASSERT_TRUE(choice.folders) << choice.error;
        EXPECT_EQ(choice.folders->data.lexically_normal(), c.data.lexically_normal());
        EXPECT_EQ(choice.folders->user.lexically_normal(), c.user.lexically_normal());
        EXPECT_EQ(choice.folders->portable, c.portable);
    }
}

TEST(GameFoldersOnWindows, ARelativeAppDataNamesNoFolder) {
    const test::TempFolder root;
    FolderInputs in;
    in.workingFolder = root.Path();
    in.programFolder = root.Path();
    in.appData = "AppData\\Roaming";
    const FolderChoice choice = ChooseFolders(in);
    EXPECT_FALSE(choice.folders);
    EXPECT_NE(choice.error.find("--user-dir"), std::string::npos) << choice.error;
}

}  // namespace
}  // namespace grostan
