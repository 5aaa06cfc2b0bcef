#include "platform/system/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grostan {

namespace {
#ifdef __EMSCRIPTEN__
// A page's files live in its memory already. The game's data was copied into
// the program's memory as it downloaded, and a shared read-only mapping of it
// is that memory itself; any other file is copied once into fresh memory.
constexpr int kMapping = MAP_SHARED;
#else
// Populated at once: the checksum reads every page anyway, and one call maps
// them far faster than a fault per page.
constexpr int kMapping = MAP_PRIVATE | MAP_POPULATE;
#endif
}  // namespace

MappedFile::MappedFile(const std::string& path, size_t maxSize) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot open the file (") + std::strerror(errno) + ")");
    struct stat st {};
    const bool stated = fstat(fd, &st) == 0;
    std::string problem;
    if (!stated)
        problem = "cannot read the file";
    else if (S_ISDIR(st.st_mode))
        problem = "is a folder, not a file";
    else if (!S_ISREG(st.st_mode))
        problem = "is not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > maxSize)
        problem = "the file is implausibly large (" + std::to_string(st.st_size) + " bytes)";
    if (problem.empty() && st.st_size > 0) {
        size_ = static_cast<size_t>(st.st_size);
        void* p = mmap(nullptr, size_, PROT_READ, kMapping, fd, 0);
        if (p == MAP_FAILED)
            problem = std::string("cannot map the file (") + std::strerror(errno) + ")";
        else
            data_ = static_cast<const uint8_t*>(p);
    }
    close(fd);
    if (!problem.empty()) throw std::runtime_error(problem);
    if (!data_) size_ = 0;
}

MappedFile::~MappedFile() {
    if (data_) munmap(const_cast<uint8_t*>(data_), size_);
}

}  // namespace grostan
