#include "platform/system/mapped_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace grostan {

// The page has no mappings: the file is read into memory once, which is where
// the browser keeps its files anyway.
MappedFile::MappedFile(const std::string& path, size_t maxSize) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) throw std::runtime_error(std::string("cannot open the file (") + std::strerror(errno) + ")");
    struct stat st {};
    std::string problem;
    if (fstat(fileno(in), &st) != 0)
        problem = "cannot read the file";
    else if (S_ISDIR(st.st_mode))
        problem = "is a folder, not a file";
    else if (!S_ISREG(st.st_mode))
        problem = "is not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > maxSize)
        problem = "the file is implausibly large (" + std::to_string(st.st_size) + " bytes)";
    if (problem.empty() && st.st_size > 0) {
        const size_t size = static_cast<size_t>(st.st_size);
        // Aligned as a mapping's first byte is (the collections' readers
        // check it); the page's malloc gives only 8 bytes.
        constexpr size_t kAlign = 64;
        auto* bytes = static_cast<uint8_t*>(std::aligned_alloc(kAlign, (size + kAlign - 1) / kAlign * kAlign));
        if (!bytes) {
            problem = "not enough memory for the file";
        } else if (std::fread(bytes, 1, size, in) != size) {
            std::free(bytes);
            problem = "cannot read the file";
        } else {
            data_ = bytes;
            size_ = size;
        }
    }
    std::fclose(in);
    if (!problem.empty()) throw std::runtime_error(problem);
}

MappedFile::~MappedFile() { std::free(const_cast<uint8_t*>(data_)); }

}  // namespace grostan
