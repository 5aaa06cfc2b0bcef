// The xdg-open stand-in: Linux opens links through a program on PATH.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "../test_support.h"

namespace grostan::test {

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

std::vector<std::string> FakeDesktop::Opened(size_t count, int waitMs) const {
    std::vector<std::string> lines;
    for (int waited = 0;; waited += 20) {
        lines.clear();
        std::ifstream in(dir_ / "opened");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() >= count || waited >= waitMs) return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace grostan::test
