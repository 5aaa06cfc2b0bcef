// Where the data is and the options, named the POSIX way ("/x" is absolute
// here, not on Windows): which folders the game takes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../test_support.h"
#include "platform/system/game_folders.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

using TempDir = test::TempFolder;

using test::Touch;

// Each case feeds ChooseFolders one FolderInputs, whose fields run in this order: the data-dir
// option, the user-dir option, the working folder, the program's folder, XDG_DATA_HOME and HOME;
// the case then names the data folder, user folder and portable flag it expects.
TEST(GameFolders, ChoiceByWhereTheDataIsAndTheOptions) {
    const TempDir root;
    const fs::path portable = root.Path() / "portable";    // holds Data/
    const fs::path elsewhere = root.Path() / "elsewhere";  // holds nothing
    const fs::path bin = root.Path() / "usr/bin";          // an installed program
    // Only the portable folder gets the mark file, so it alone counts as holding the data;
    // elsewhere and bin exist but stay empty.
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
    // An installed program in root/usr/bin takes its data from root/usr/share/grostan, the share
    // folder beside bin.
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
    // SCOPED_TRACE puts the case's description on any failure inside the loop, because one test
    // covers every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderChoice choice = ChooseFolders(c.in);
        // Asserting first keeps the dereferences below from running on an empty choice, and it
        // prints the reason ChooseFolders gave.
        ASSERT_TRUE(choice.folders) << choice.error;
        // fs::path equality compares element by element, so the choice has to come out normalized:
        // "../portable" taken from root/elsewhere must give root/portable with no "..", and "/u/."
        // must give "/u".
        EXPECT_EQ(choice.folders->data, c.data);
        EXPECT_EQ(choice.folders->user, c.user);
        EXPECT_EQ(choice.folders->portable, c.portable);
    }
}

}  // namespace
}  // namespace grostan
