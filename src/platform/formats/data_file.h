#pragma once
// Little-endian binary reading and writing shared by our collection files,
// with bounds checks that turn a damaged file into a clear error.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/mapped_file.h"

namespace grostan {

// A data file that cannot be read: missing, truncated or not ours.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The collection file mapped read-only; throws DataFileError naming the file.
std::shared_ptr<const MappedFile> MapDataFile(const std::string& path, size_t maxSize);

// Checksum over the body of a collection file (cheap enough for start-up:
// eight independent running sums, so it runs at memory speed).
uint64_t BodyChecksum(const uint8_t* data, size_t size);

class ByteReader {
public:
    ByteReader(const std::string& file, const uint8_t* data, size_t size)
        : file_(file), data_(data), size_(size) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }

    uint8_t U8() { return Take<uint8_t>(); }
    uint16_t U16() { return Take<uint16_t>(); }
    uint32_t U32() { return Take<uint32_t>(); }
    int32_t I32() { return static_cast<int32_t>(Take<uint32_t>()); }
    uint64_t U64() { return Take<uint64_t>(); }
    std::string Bytes(size_t n) {
        Need(n);
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    template <class T>
    void Array(T* out, size_t count) {
        if (count == 0) return;  // an empty vector's data() may be null, which memcpy must not see
        Need(count * sizeof(T));
        std::memcpy(out, data_ + pos_, count * sizeof(T));
        pos_ += count * sizeof(T);
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw DataFileError(file_ + ": " + what + " (at byte " + std::to_string(pos_) + ")");
    }

private:
    void Need(size_t n) const {
        if (n > size_ - pos_) Fail("the file is truncated");
    }
    template <class T>
    T Take() {
        Need(sizeof(T));
        T v;
        std::memcpy(&v, data_ + pos_, sizeof(T));  // our targets are little-endian
        pos_ += sizeof(T);
        return v;
    }

    std::string file_;
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class ByteWriter {
public:
    void U8(uint8_t v) { Put(v); }
    void U16(uint16_t v) { Put(v); }
    void U32(uint32_t v) { Put(v); }
    void I32(int32_t v) { Put(static_cast<uint32_t>(v)); }
    void U64(uint64_t v) { Put(v); }
    void Bytes(const std::string& s) { Raw(s.data(), s.size()); }
    template <class T>
    void Array(const T* in, size_t count) { Raw(in, count * sizeof(T)); }
    // Fixed-width text, cut or padded with zeros.
    void Text(const std::string& s, size_t width) {
        Raw(s.data(), std::min(s.size(), width));
        Zeros(width - std::min(s.size(), width));
    }
    void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    size_t Size() const { return bytes_.size(); }
    // Rewrites a U16 written earlier at byte `at`, once its value is known.
    void PatchU16(size_t at, uint16_t v) { std::memcpy(bytes_.data() + at, &v, sizeof v); }
    std::vector<uint8_t>& Data() { return bytes_; }

private:
    template <class T>
    void Put(T v) {
        const size_t at = bytes_.size();
        bytes_.resize(at + sizeof(T));
        std::memcpy(bytes_.data() + at, &v, sizeof(T));
    }
    void Raw(const void* p, size_t n) {
        if (n == 0) return;
        const size_t at = bytes_.size();
        bytes_.resize(at + n);
        std::memcpy(bytes_.data() + at, p, n);
    }
    std::vector<uint8_t> bytes_;
};

// Layout common to both collection files: a 16-byte header (8-byte magic,
// u32 count, u32 reserved), a fixed-size index entry per item, the names, the
// items' data each starting on a 16-byte boundary, and a 16-byte trailer
// holding the checksum of everything before it.
inline constexpr size_t kCollectionAlign = 16;
inline constexpr size_t kCollectionHeaderSize = 16;
inline constexpr size_t kCollectionTrailerSize = 16;
inline constexpr size_t kCollectionEntrySize = 40;
inline constexpr uint32_t kMaxCollectionCount = 100000;
inline constexpr size_t kMaxCollectionFileSize = size_t{1} << 30;  // far beyond anything we ship

inline constexpr uint64_t AlignUp(uint64_t n) { return (n + kCollectionAlign - 1) / kCollectionAlign * kCollectionAlign; }

// Checks magic, end mark and checksum of a whole collection file in place;
// returns the item count. Throws DataFileError naming the file.
uint32_t CheckCollectionFrame(const std::string& file, std::span<const uint8_t> bytes, const char (&magic)[9]);

// Walks a collection's index in place: each entry's name and data must lie
// where the layout puts them, inside the file. Nothing is allocated.
class CollectionIndex {
public:
    CollectionIndex(const std::string& file, std::span<const uint8_t> bytes, uint32_t count);

    // The part every entry shares: where its data starts and its name (1..255
    // bytes, where the layout puts it; `noun` names the kind of item in errors).
    // `fields` reads on with the item's own fields.
    struct Entry {
        uint64_t dataOffset;
        std::string_view name;
        ByteReader fields;
    };
    Entry Next(uint32_t i, const char* noun);
    // The entry's data, checked against the layout; `dataSize` is what the
    // caller's fields say the data holds.
    const uint8_t* Data(uint64_t dataOffset, uint64_t dataSize, const std::string& item);
    // After the last entry: nothing may follow its data.
    void Finish() const;

private:
    [[noreturn]] void Fail(const std::string& what) const;
    std::string_view Name(uint32_t nameOffset, uint32_t nameLength);

    const std::string& file_;
    std::span<const uint8_t> bytes_;
    uint32_t count_;
    uint64_t bodyEnd_;
    uint64_t nextName_;
    uint64_t nextData_ = 0;  // 0 until the first data block is placed
    uint64_t firstData_ = 0;
};

// Reads every entry of a collection in place: `read(item, entry, index)`
// fills one item from its entry's fields and asks `index` for its data.
template <class T, class Read>
std::vector<T> ReadCollection(const std::string& file, std::span<const uint8_t> bytes, const char (&magic)[9],
                              const char* noun, Read&& read) {
    const uint32_t count = CheckCollectionFrame(file, bytes, magic);
    CollectionIndex index(file, bytes, count);  // the index fits in the file: `count` is safe to reserve
    std::vector<T> items(count);
    for (uint32_t i = 0; i < count; ++i) {
        CollectionIndex::Entry entry = index.Next(i, noun);
        read(items[i], entry, index);
    }
    index.Finish();
    return items;
}

// Writer side of the same layout: the caller gives each item's fixed fields,
// name and data; Finish returns the sealed file.
class CollectionWriter {
public:
    CollectionWriter(const char (&magic)[9], size_t count);
    // `fields` gets the item's data offset, name offset and name length
    // already written; it adds the item's own fields up to kCollectionEntrySize.
    void Add(const std::string& name, const void* data, size_t dataSize, const std::function<void(ByteWriter&)>& fields);
    std::vector<uint8_t> Finish();

private:
    struct Item {
        std::string name;
        const void* data;
        size_t dataSize;
        std::vector<uint8_t> fields;
    };
    std::string magic_;
    std::vector<Item> items_;
};

}  // namespace grostan
