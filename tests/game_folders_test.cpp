// Where the game reads its data and writes the player's files: the portable
// folder, the installed layout with per-user files, the options, and the
// user's own optional files winning over the shipped ones.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"
#include "platform/system/game_folders.h"
#include "platform/system/instance_lock.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

using TempDir = test::TempFolder;

void Touch(const fs::path& file, const std::string& text = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(GameFolders, ChoiceByWhereTheDataIsAndTheOptions) {
    const TempDir root;
    const fs::path portable = root.Path() / "portable";    // holds Data/
    const fs::path elsewhere = root.Path() / "elsewhere";  // holds nothing
    const fs::path bin = root.Path() / "usr/bin";          // an installed program
    Touch(portable / kDataMarkFile);
    fs::create_directories(elsewhere);
    fs::create_directories(bin);

    struct Case {
        const char* what;
        FolderInputs in;
        fs::path data;
        fs::path user;
        bool portable;
    };
    const Case cases[] = {
        {"started in the portable folder", {"", "", portable, bin, "/x", "/h"}, portable, portable, true},
        {"portable program started from elsewhere", {"", "", elsewhere, portable, "/x", "/h"}, portable, portable,
         true},
        {"installed, XDG_DATA_HOME set", {"", "", elsewhere, bin, "/x", "/h"}, root.Path() / "usr/share/grostan",
         "/x/grostan", false},
        {"installed, only HOME", {"", "", elsewhere, bin, "", "/h"}, root.Path() / "usr/share/grostan",
         "/h/.local/share/grostan", false},
        {"a relative XDG_DATA_HOME is ignored", {"", "", elsewhere, bin, "rel", "/h"},
         root.Path() / "usr/share/grostan", "/h/.local/share/grostan", false},
        {"--data-dir is taken from the working folder, files go to the user's",
         {"../portable", "", elsewhere, bin, "/x", "/h"}, portable, "/x/grostan", false},
        {"--user-dir beats the portable folder", {"", "u", portable, bin, "/x", "/h"}, portable, portable / "u",
         true},
        {"both options", {"/d", "/u", portable, portable, "/x", "/h"}, "/d", "/u", false},
        {"a trailing slash or dot names the folder itself", {"./", "/u/.", elsewhere, bin, "", ""}, elsewhere, "/u",
         false},
        {"portable needs no home", {"", "", portable, bin, "", ""}, portable, portable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderChoice choice = ChooseFolders(c.in);
        ASSERT_TRUE(choice.folders) << choice.error;
        EXPECT_EQ(choice.folders->data, c.data);
        EXPECT_EQ(choice.folders->user, c.user);
        EXPECT_EQ(choice.folders->portable, c.portable);
    }
}

TEST(GameFolders, NoUserFolderNamedIsAClearFault) {
    const TempDir root;
    for (const FolderInputs& in : {FolderInputs{"", "", root.Path(), root.Path(), "", ""},
                                   FolderInputs{"/d", "", root.Path(), root.Path(), "rel", "also-rel"}}) {
        const FolderChoice choice = ChooseFolders(in);
        EXPECT_FALSE(choice.folders);
        EXPECT_NE(choice.error.find("--user-dir"), std::string::npos) << choice.error;
    }
}

TEST(GameFolders, MissingDataNamesTheFolderAndTheOption) {
    const TempDir root;
    const std::string message = MissingDataMessage(root.Path());
    EXPECT_NE(message.find(root.Path().string()), std::string::npos) << message;
    EXPECT_NE(message.find("--data-dir"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);

    Touch(root.Path() / kDataMarkFile);
    EXPECT_EQ(MissingDataMessage(root.Path()), "");
}

// The data folder set for one test; the default (the working folder) after it.
struct GameFilesInFolders : ::testing::Test {
    TempDir user;
    TempDir data;
    fs::path previous = fs::current_path();
    GameFilesInFolders() {
        fs::current_path(user.Path());
        SetDataFolder(data.Path());
    }
    ~GameFilesInFolders() override {
        SetDataFolder({});
        fs::current_path(previous);
    }
};

TEST_F(GameFilesInFolders, DataFilesComeFromTheDataFolder) {
    Touch(user.Path() / "Data/Music.dxw");  // a user's copy is not data
    EXPECT_EQ(DataFile("Data/Music.dxw"), (data.Path() / "Data/Music.dxw").string());
    EXPECT_EQ(DataFile("Music/1.xm"), (data.Path() / "Music/1.xm").string());
    SetDataFolder({});
    EXPECT_EQ(DataFile("Music/1.xm"), "Music/1.xm");
}

TEST_F(GameFilesInFolders, TheUsersOptionalFileWinsOverTheShippedOne) {
    Touch(data.Path() / "wdata/config.ini");
    Touch(data.Path() / "play.url");
    Touch(user.Path() / "play.url");
    EXPECT_EQ(OptionalFile("wdata/config.ini"), (data.Path() / "wdata/config.ini").string());
    EXPECT_EQ(OptionalFile("play.url"), "play.url");
    EXPECT_EQ(OptionalFile("moregames.url"), "moregames.url");  // nowhere: the name, which does not exist
    Touch(user.Path() / "wdata/config.ini");
    EXPECT_EQ(OptionalFile("wdata/config.ini"), "wdata/config.ini");
}

TEST(InstanceLock, OneHolderAtATimeAndFreedWithItsOwner) {
    const TempDir dir;
    const fs::path file = dir.Path() / kLockFile;
    {
        const InstanceLock first(file);
        EXPECT_EQ(first.state(), InstanceLock::State::kHeld);
        const InstanceLock second(file);
        EXPECT_EQ(second.state(), InstanceLock::State::kBusy);
        // The first holder ends; a later start runs.
    }
    const InstanceLock third(file);
    EXPECT_EQ(third.state(), InstanceLock::State::kHeld);
    // A folder where no lock file can be made does not stop the game.
    EXPECT_EQ(InstanceLock(dir.Path() / "missing/x.lock").state(), InstanceLock::State::kUnlockable);
}

}  // namespace
}  // namespace grostan
