#pragma once
// Little-endian binary reading and writing shared by our collection files,
// with bounds checks that turn a damaged file into a clear error.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace grostan {

// A data file that cannot be read: missing, truncated or not ours.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Checksum over the body of a collection file (cheap enough for start-up).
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

// Header and trailer handling common to both collection files: an 8-byte
// magic, the body, and a trailer holding the body's checksum.
void CheckCollectionFrame(const std::string& file, const std::vector<uint8_t>& bytes, const char (&magic)[9]);
void SealCollection(ByteWriter& w);

}  // namespace grostan
