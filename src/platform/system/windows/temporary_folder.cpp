/*
 * Creates a new folder under the user's temporary path, named by the prefix and a random number,
 * and removes it with all its contents when the object ends. If creation fails, path_ stays empty
 * and the destructor does nothing.
 */
#include "platform/system/temporary_folder.h"

#include <random>
#include <string>

#include "platform/system/windows/wide.h"

namespace grostan {

TemporaryFolder::TemporaryFolder(const char* prefix) {
    wchar_t base[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, base);
    // GetTempPathW returns the size it needs when the buffer is too small, so any n above MAX_PATH
    // means the path did not fit.
    if (n == 0 || n > MAX_PATH) return;
    std::random_device random;
    // CreateDirectory fails on an existing name: the folder is ours alone.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::path(base) / (windows::Widen(prefix) + std::to_wstring(random()));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        // Any error other than a taken name would not change with another number, so stop trying.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace grostan
