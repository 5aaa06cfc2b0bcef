// Hostile input that only a POSIX system can make: a sparse file claiming
// 64 GiB, an endless device, symbolic links out of the game's folder. (The
// Windows suite has its own: devices, streams and junctions.)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../test_support.h"
#include "game/main_form.h"
#include "platform/formats/picture.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

// A file that claims 64 GiB without taking any room on the disk.
bool MakeSparse(const fs::path& path, off_t size) {
    // O_TRUNC empties any earlier file of the same name, so the size set next is the file's whole
    // length.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // ftruncate sets the length without writing data, which leaves a hole; the pwrite then puts
    // three header bytes at offset 0. The file counts as made only when both calls succeed.
    const bool ok = ::ftruncate(fd, size) == 0 && ::pwrite(fd, "\xFF\xD8\xFF", 3, 0) == 3;
    ::close(fd);
    return ok;
}

TEST(HostilePictures, AHugeSparseFileIsRefusedBeforeAnythingIsAllocated) {
    test::GameFolder folder(false, false);
    // 64 << 30 is 68,719,476,736 bytes, or 64 GiB. A file system without sparse files skips the
    // test rather than filling the disk.
    if (!MakeSparse("huge.jpg", off_t{64} << 30)) GTEST_SKIP() << "no sparse files here";
    TPicture picture;
    // A PictureError has to come out, and its message must say "too large". Other exception types
    // escape the try and fail the test.
    try {
        picture.LoadFromFile("huge.jpg");
        ADD_FAILURE() << "loaded";
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
    // A folder and an endless device must fail too, rather than being read or waited on.
    EXPECT_THROW(picture.LoadFromFile("."), PictureError) << "a folder is no picture";
    EXPECT_THROW(ReadPictureFile("/dev/zero"), PictureError) << "nor an endless device";
}

TEST(HostileAdvertising, DownloadsStayInsideTheGameFolder) {
    test::HeadlessGame g;
    TMainForm& f = g.form;
    // The outside folder sits beside the game folder and carries the process id, so parallel runs
    // do not share it.
    const fs::path outside = fs::path(g.folder.Path()).parent_path() / ("outside-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    test::WriteFileText(outside / "victim", "keep me");
    fs::create_directories("inside");
    // Two links inside the game folder point out of it: one to the outside folder and one to the
    // victim file.
    fs::create_symlink(outside, "linked");
    fs::create_symlink(outside / "victim", "ad-link.jpg");
    const char data[] = "downloaded";
    struct Case {
        std::string name;
        bool written;
    };
    // Refused are a relative climb out, an absolute path, ".." through a real folder, a path
    // through a folder link, a "." part and an empty name. Written are the file link's own name
    // and a plain path in a subfolder.
    for (const Case& c : {Case{"../outside-" + std::to_string(::getpid()) + "/victim", false},
                          Case{(outside / "victim").string(), false}, Case{"inside/../../victim", false},
                          Case{"linked/victim", false}, Case{"inside/./x.jpg", false}, Case{"", false},
                          Case{"ad-link.jpg", true}, Case{"inside/ad.jpg", true}}) {
        SCOPED_TRACE(c.name);
        f.FAdParams.PictureFile = c.name;
        // The result is reset before each case, so one case's outcome cannot leak into the next.
        f.Ads.DownloadResult = 0;
        // The size 10 covers "downloaded" without its terminating zero.
        EXPECT_TRUE(TMainForm::OnDownloadComplete("z", "n", data, 10)) << "the library is told the download was taken";
        EXPECT_EQ(f.FAdPictureWritten, c.written);
        if (c.written) {
            EXPECT_EQ(test::ReadFileText(c.name), "downloaded");
        }
    }
    // The victim keeping its text shows that no case wrote through a link.
    EXPECT_EQ(test::ReadFileText(outside / "victim"), "keep me");
    EXPECT_FALSE(fs::is_symlink("ad-link.jpg")) << "the link was replaced, not followed";
    // No name holding ".tmp" may be left in the current folder after any of the cases.
    for (const auto& entry : fs::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    fs::remove_all(outside);
}

}  // namespace
}  // namespace grostan
