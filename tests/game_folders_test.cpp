// Where the game reads its data and writes the player's files: the portable
// folder, the installed layout with per-user files, the options, and the
// user's own optional files winning over the shipped ones. The choice by
// where the data is names folders as each system does: posix/ and windows/
// hold a table each.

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

using test::Touch;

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
