#pragma once
// A file mapped read-only into memory: the collections are read in place,
// never copied. Files are replaced by renaming a new one over them (our
// writers do), so a mapping always sees the file it opened. Windows cannot
// replace a mapped file; there the file is read into read-only memory
// instead, and closed at once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace grostan {

class MappedFile {
public:
    // Throws std::runtime_error with the reason (no file name) when the file
    // cannot be opened or mapped, or is larger than `maxSize` (checked before
    // anything is read).
    MappedFile(const std::string& path, size_t maxSize);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace grostan
