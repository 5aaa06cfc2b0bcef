// The xdg-open stand-in: Linux opens links through a program on PATH.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../test_support.h"

namespace grostan::test {

namespace {

// True while a child of this process runs (a zombie has finished its work).
// The game starts an opener and returns at once; what the opener writes is
// all there once it has ended.
bool AChildRuns() {
    const pid_t self = getpid();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;  // not a process, or one that has just gone
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == self && state != 'Z') return true;
    }
    return false;
}

}  // namespace

FakeDesktop::FakeDesktop() {
    const auto opener = dir_ / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir_ / "opened").string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "/usr/bin:/bin";
    setenv("PATH", (dir_.Path().string() + ":" + oldPath_).c_str(), 1);
}

FakeDesktop::~FakeDesktop() {
    setenv("PATH", oldPath_.c_str(), 1);
}

std::vector<std::string> FakeDesktop::Opened() const {
    EXPECT_TRUE(WaitUntil([] { return !AChildRuns(); })) << "an opener still runs after " << kEventLimit.count() << " ms";
    std::vector<std::string> lines;
    std::ifstream in(dir_ / "opened");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace grostan::test
