// Names a settings file may give the downloaded advertisement picture, as
// Windows reads them: devices in every folder, alternate streams, names whose
// trailing dots and spaces Windows strips, and a junction out of the folder.
// Only a plain name inside the game's folder is ever written.

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../test_support.h"
#include "platform/system/confined_file.h"
#include "platform/system/windows/wide.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

// The working folder for one test: the confined writer writes relative to it.
struct InFolder {
    test::TempFolder folder;
    fs::path previous = fs::current_path();
    InFolder() { fs::current_path(folder.Path()); }
    ~InFolder() { fs::current_path(previous); }
};

TEST(HostileWindowsNames, OnlyPlainNamesInsideTheFolderAreWritten) {
    const InFolder here;
    fs::create_directories("inside");
    const char data[] = "downloaded";
    struct Case {
        const char* name;
        bool written;
    };
    const Case cases[] = {
        {"CON", false},           {"con.jpg", false},        {"NUL.txt", false},         {"inside/AUX", false},
        {"COM1.jpg", false},      {"LPT9", false},           {"CONOUT$", false},         {"ad.jpg:hidden", false},
        {"ad.jpg::$DATA", false}, {"ad.jpg.", false},        {"ad.jpg ", false},         {"inside./ad.jpg", false},
        {"inside /ad.jpg", false}, {"C:ad.jpg", false},      {"C:\\ad.jpg", false},      {"\\ad.jpg", false},
        {"\\\\?\\C:\\ad.jpg", false}, {"..\\ad.jpg", false}, {"inside\\..\\..\\ad.jpg", false},
        {"a*.jpg", false},        {"a?.jpg", false},         {"ad.jpg", true},           {"inside\\ad2.jpg", true},
        {"inside/реклама.jpg", true}, {"COM10.jpg", true},   {"CONSOLE.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsConfinedName(c.name), c.written);
        EXPECT_EQ(WriteConfinedFile(c.name, data, 10), c.written);
        if (c.written) EXPECT_EQ(test::ReadFileText(fs::current_path() / fs::path(std::u8string(
                                     reinterpret_cast<const char8_t*>(c.name)))),
                                 "downloaded");
    }
    // Nothing but what was written: no stream, no stripped name, no temporary file.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::current_path()))
        names.push_back(entry.path().lexically_relative(fs::current_path()).generic_string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"COM10.jpg", "CONSOLE.jpg", "ad.jpg", "inside", "inside/ad2.jpg",
                                               "inside/реклама.jpg"}));
}

// A junction (a folder's mount point) made the way mklink /J makes one.
bool MakeJunction(const fs::path& link, const fs::path& target) {
    fs::create_directory(link);
    const windows::Handle handle(CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle.Valid()) return false;
    const std::wstring substitute = L"\\??\\" + fs::absolute(target).wstring();
    const std::wstring print = fs::absolute(target).wstring();
    const size_t pathBytes = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
    std::vector<char> buffer(8 + 8 + pathBytes);
    auto put16 = [&buffer](size_t at, size_t value) {
        buffer[at] = static_cast<char>(value & 0xFF);
        buffer[at + 1] = static_cast<char>(value >> 8);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, 4);
    put16(4, 8 + pathBytes);                                      // ReparseDataLength
    put16(8, 0);                                                  // SubstituteNameOffset
    put16(10, substitute.size() * sizeof(wchar_t));               // SubstituteNameLength
    put16(12, (substitute.size() + 1) * sizeof(wchar_t));         // PrintNameOffset
    put16(14, print.size() * sizeof(wchar_t));                    // PrintNameLength
    std::memcpy(buffer.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
    std::memcpy(buffer.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(),
                (print.size() + 1) * sizeof(wchar_t));
    DWORD returned = 0;
    return DeviceIoControl(handle.Get(), FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                           nullptr, 0, &returned, nullptr) != 0;
}

TEST(HostileWindowsNames, AJunctionOutOfTheFolderIsNeverFollowed) {
    const test::TempFolder outside;
    const InFolder here;
    if (!MakeJunction("linked", outside.Path())) GTEST_SKIP() << "no junctions on this file system";
    const char data[] = "downloaded";
    EXPECT_FALSE(WriteConfinedFile("linked\\ad.jpg", data, 10));
    EXPECT_FALSE(fs::exists(outside / "ad.jpg"));
    EXPECT_TRUE(fs::is_empty(outside.Path()));
    RemoveDirectoryW(L"linked");
}

}  // namespace
}  // namespace grostan
