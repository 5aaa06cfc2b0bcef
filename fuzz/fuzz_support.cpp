/*
 * Makes, once per process, a temporary working folder holding a 4 x 4 bitmap and an internet
 * shortcut, enters it, and builds the shared form there. EnterScratchFolder uses a function-local
 * static, so only the first call creates and enters the folder, and Shared calls it before
 * constructing its static Form. The folder is removed at exit.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace grostan::fuzz {

namespace {

// BMP header fields: pixel data at offset 54, 40-byte info header, width and height 4, one plane,
// 24 bits; 4 rows of 12 bytes give the 48 data bytes.
std::string TinyBitmap() {
    std::string b(54 + 4 * 12, '\0');
    b[0] = 'B';
    b[1] = 'M';
    b[10] = 54;
    b[14] = 40;
    b[18] = 4;
    b[22] = 4;
    b[26] = 1;
    b[28] = 24;
    for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
    return b;
}

std::string scratch;

// Takes an error code so removal at exit cannot throw.
void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

}  // namespace

void EnterScratchFolder() {
    static const bool entered = [] {
        char templ[] = "/tmp/grostan-fuzz-XXXXXX";
        const char* dir = mkdtemp(templ);
        if (!dir) std::abort();
        scratch = dir;
        std::atexit(RemoveScratch);
        std::filesystem::current_path(dir);
        std::filesystem::create_directories("wdata");
        std::ofstream("wdata/a.bmp", std::ios::binary) << TinyBitmap();
        std::ofstream("wdata/t.url", std::ios::binary) << "[InternetShortcut]\r\nURL=http://localhost/\r\n";
        return true;
    }();
    (void)entered;
}

namespace {
Form& Shared() {
    EnterScratchFolder();
    static Form form;
    return form;
}
}  // namespace

TMainForm& SharedForm() { return Shared().form; }
HeadlessHost& SharedHost() { return Shared().host; }

}  // namespace grostan::fuzz
