// Where a collection's bytes live on Linux: a read-only mapping of its file.

#include <cstdint>
#include <fstream>
#include <sstream>

#include "../test_support.h"

namespace grostan::test {

namespace {

// The file a read-only mapping of this process holds at `address`; empty
// when the address is not in a mapped file (the heap, for instance).
std::string MappedFileAt(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms, offset, device, inode, path;
        in >> range >> perms >> offset >> device >> inode >> path;
        const uintptr_t start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        const uintptr_t end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (at >= start && at < end) return perms[1] == '-' ? path : "";
    }
    return "";
}

}  // namespace

bool InCollectionMemory(const void* address, const std::filesystem::path& file) {
    return MappedFileAt(address) == file.string();
}

const char* NotAFile() { return "/dev/null"; }

}  // namespace grostan::test
