#include "platform/system/files.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace grostan {

// The page's files live in memory; the user folder is copied to the
// browser's storage after every write, so a closed tab loses nothing saved.
std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
    const std::string temp = file.string() + ".tmp";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return std::string("cannot create ") + temp + " (" + std::strerror(errno) + ")";
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::remove(temp.c_str());
        return "cannot write " + temp;
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        std::remove(temp.c_str());
        return "cannot replace " + file.string() + " (" + std::strerror(renameError) + ")";
    }
    EM_ASM({
        if (Module.grostanPersist) Module.grostanPersist();
    });
    return {};
}

}  // namespace grostan
