// Where a collection's bytes live on Windows: the file read whole into a
// read-only block of its own (a mapped file could not be replaced there).

#include <windows.h>

#include "../test_support.h"

namespace grostan::test {

// The block no longer names its file; read-only private memory is what no
// copy on the heap can be.
bool InCollectionMemory(const void* address, const std::filesystem::path&) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(address, &info, sizeof info) != sizeof info) return false;
    return info.State == MEM_COMMIT && info.Type == MEM_PRIVATE && info.Protect == PAGE_READONLY;
}

const char* NotAFile() { return "NUL"; }

}  // namespace grostan::test
