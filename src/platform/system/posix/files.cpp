/*
 * Replaces a file whole: the bytes go to the file's name plus ".tmp", are flushed and synced, and
 * the temporary is renamed over the target. The answer is empty on success and a reason otherwise.
 */
#include "platform/system/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system/posix/replaced_file.h"

namespace grostan {

std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
    const std::string temp = file.string() + ".tmp";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return std::string("cannot create ") + temp + " (" + std::strerror(errno) + ")";
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Each step runs even after an earlier one failed, so an opened file is always closed; any
    // failure leaves written false.
    written = std::fflush(out) == 0 && written;
    written = ::fsync(fileno(out)) == 0 && written;
    const int writeError = errno;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::remove(temp.c_str());
        return "cannot write " + temp + " (" + std::strerror(writeError) + ")";
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        std::remove(temp.c_str());
        return "cannot replace " + file.string() + " (" + std::strerror(renameError) + ")";
    }
    KeepReplacedFile(file);
    return {};
}

}  // namespace grostan
