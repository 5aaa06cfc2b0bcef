#pragma once
// What every system's answer to the seam does the same way, kept here once so
// that a fix reaches every system: the names of the files written beside their
// target before the rename, whole writes through a system's own write call,
// and what the game's HTTP requests say about themselves.

#include <cstddef>
#include <string>

namespace grostan {

// A file written beside `leaf` and renamed over it once complete: hidden (a
// leading dot), ending ".tmp", and unlikely to be anyone else's (this
// process, a count of this process's names, a random number).
std::string TemporaryName(const std::string& leaf, unsigned long processId);

// Writes all `size` bytes through `writeSome(bytes, count)`, which writes up
// to `count` of them with the system's own call and says how many it wrote;
// 0 or less means it failed. A short write goes on where it stopped.
template <typename WriteSome>
bool WriteAll(const void* data, size_t size, WriteSome&& writeSome) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const auto written = writeSome(p, size);
        if (written <= 0) return false;
        p += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The game's requests say what the original's HTTP component said, so a
// server that knows the game sees what it always saw.
inline constexpr const char* kHttpUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
inline constexpr const char* kHttpRequestHeaders[] = {"Accept: text/html, */*", "Content-Type: text/html"};

}  // namespace grostan
