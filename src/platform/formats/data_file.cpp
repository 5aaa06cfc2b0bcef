/*
 * Reads and writes whole data files and checks the collection layout they share.
 * CheckCollectionFrame tests the header, end mark and checksum; CollectionIndex then walks the
 * entries in order and requires each name and data block to sit exactly where the layout puts it.
 * CollectionWriter produces the same layout: header, 40-byte index entries, packed names,
 * 16-aligned data blocks and a trailer holding the checksum. Reader and writer must agree on
 * BodyChecksum, the entry size and the alignment, or every written file is rejected.
 */
#include "platform/formats/data_file.h"

#include "platform/system/files.h"
#include "platform/system/mapped_file.h"
#include "platform/text/text.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace grostan {

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    // With an error code this test never throws; if it cannot tell, the open below reports the
    // problem instead.
    if (std::filesystem::is_directory(Utf8Path(path), ec)) throw DataFileError(path + ": is a folder, not a file");
    // Opening at the end (ate) lets tellg give the file's size.
    std::ifstream in(Utf8Path(path), std::ios::binary | std::ios::ate);
    if (!in) throw DataFileError(path + ": cannot open the file (" + std::strerror(errno) + ")");
    const std::streamsize size = in.tellg();
    // tellg returns -1 when the position cannot be obtained.
    if (size < 0) throw DataFileError(path + ": cannot read the file");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Back to the start before reading the bytes.
    in.seekg(0);
    // One read of the whole file: the collections are loaded at every start.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw DataFileError(path + ": cannot read the file");
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string problem =
        ReplaceFileContents(Utf8Path(path), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // ReplaceFileContents reports a problem as text; an empty string means success.
    if (!problem.empty()) throw DataFileError(path + ": " + problem);
}

std::shared_ptr<const MappedFile> MapDataFile(const std::string& path, size_t maxSize) {
    try {
        return std::make_shared<const MappedFile>(path, maxSize);
    } catch (const std::runtime_error& e) {
        // Any runtime_error from mapping is rethrown as DataFileError prefixed with the path, so
        // callers catch one type.
        throw DataFileError(path + ": " + e.what());
    }
}

uint64_t BodyChecksum(const uint8_t* data, size_t size) {
    // Four Fletcher-style lanes over little-endian 64-bit words, one lane per
    // word of each 32-byte block: independent sums that keep the processor's
    // adders busy, so the file is checked about as fast as it can be read.
    uint64_t a0 = 1, a1 = 1, a2 = 1, a3 = 1, b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    const auto add = [](uint64_t& a, uint64_t& b, const uint8_t* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        a += w;
        b += a;
    };
    constexpr size_t kBlock = 32;
    // Zero-initialized and used at most once, so the final block's padding is always zero.
    uint8_t tail[kBlock] = {};
    // Example: 70 bytes give whole blocks at 0 and 32, then the last 6 bytes at 64 copied into
    // tail.
    for (size_t i = 0; i < size; i += kBlock) {
        const uint8_t* p = data + i;
        if (size - i < kBlock) {  // the tail, zero-padded to a whole block
            std::memcpy(tail, p, size - i);
            p = tail;
        }
        add(a0, b0, p);
        add(a1, b1, p + 8);
        add(a2, b2, p + 16);
        add(a3, b3, p + 24);
    }
    // Fold the lanes and the length together through a bijective mixer, so a
    // change in one lane can never cancel one in another.
    const auto mix = [](uint64_t x) {
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    };
    // Starting from the length separates bodies that differ only by zero bytes inside the last
    // block, which the lanes alone sum equally.
    uint64_t h = mix(size);
    // Each value is folded in turn, so swapping two lanes changes the result.
    for (const uint64_t v : {a0, b0, a1, b1, a2, b2, a3, b3}) h = mix(h ^ v);
    return h;
}

namespace {
// The end mark opens the 16-byte trailer; four zero bytes follow, then the 8-byte checksum.
constexpr char kTrailer[] = "END!";
}  // namespace

uint32_t CheckCollectionFrame(const std::string& file, std::span<const uint8_t> bytes, const char (&magic)[9]) {
    // When the first seven bytes match but the eighth differs, the file is ours in another format
    // version, so the message names both versions.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), magic, 7) == 0 && bytes[7] != static_cast<uint8_t>(magic[7]))
        throw DataFileError(file + ": wrong header: format version " + std::to_string(bytes[7]) +
                            ", this game reads version " + std::to_string(static_cast<uint8_t>(magic[7])) +
                            " (build the data again, or unpack it with the grostan-data that made it and pack it with this one)");
    // The shortest acceptable file is 32 bytes, header plus trailer: an empty collection.
    if (bytes.size() < kCollectionHeaderSize + kCollectionTrailerSize || std::memcmp(bytes.data(), magic, 8) != 0)
        throw DataFileError(file + ": not a collection file of this game (wrong header)");
    const size_t bodyEnd = bytes.size() - kCollectionTrailerSize;
    if (std::memcmp(bytes.data() + bodyEnd, kTrailer, 4) != 0)
        throw DataFileError(file + ": the file is truncated (no end mark)");
    uint64_t stored;
    std::memcpy(&stored, bytes.data() + bodyEnd + 8, 8);
    // The checksum covers header, index, names and data: everything before the trailer.
    if (stored != BodyChecksum(bytes.data(), bodyEnd))
        throw DataFileError(file + ": the file is damaged (checksum mismatch)");
    uint32_t count;
    std::memcpy(&count, bytes.data() + 8, 4);
    // The cap bounds what callers reserve even in a file whose checksum is valid.
    if (count > kMaxCollectionCount)
        throw DataFileError(file + ": implausible item count " + std::to_string(count) + " (at byte 8)");
    return count;
}

// nextName_ starts just past the index: with 3 entries, 16 + 3*40 = 136.
CollectionIndex::CollectionIndex(const std::string& file, std::span<const uint8_t> bytes, uint32_t count)
    : file_(file), bytes_(bytes), count_(count), bodyEnd_(bytes.size() - kCollectionTrailerSize),
      nextName_(kCollectionHeaderSize + uint64_t{count} * kCollectionEntrySize) {
    // Views into the data are read as 16-bit values: the base must be aligned
    // (a mapping is page-aligned, a vector's buffer 16-aligned).
    if (reinterpret_cast<uintptr_t>(bytes.data()) % kCollectionAlign != 0) Fail("is not aligned in memory");
    // Example: 3 entries need 136 bytes before any name, so a shorter body fails here.
    if (nextName_ > bodyEnd_) Fail("the file is truncated (the index ends beyond the data)");
}

void CollectionIndex::Fail(const std::string& what) const { throw DataFileError(file_ + ": " + what); }

CollectionIndex::Entry CollectionIndex::Next(uint32_t i, const char* noun) {
    // Entry i starts at 16 + 40*i, and the reader is confined to that one entry.
    ByteReader r(file_, bytes_.data() + kCollectionHeaderSize + uint64_t{i} * kCollectionEntrySize,
                 kCollectionEntrySize);
    const uint64_t dataOffset = r.U64();
    const uint32_t nameOffset = r.U32();
    const uint32_t nameLength = r.U16();
    // The field holds up to 65535, but only 1..255 is accepted.
    if (nameLength == 0 || nameLength > 255) r.Fail(std::string("bad ") + noun + " name length");
    // The reader is left after the 14 common bytes, so the item's own fields follow in the
    // remaining 26.
    return {dataOffset, Name(nameOffset, nameLength), r};
}

std::string_view CollectionIndex::Name(uint32_t nameOffset, uint32_t nameLength) {
    // Names are packed back to back in index order, so each must start where the previous one
    // ended.
    if (nameOffset != nextName_) Fail("bad index (a name is not where the layout puts it)");
    // The subtraction avoids overflowing nameOffset + nameLength; nextName_ <= bodyEnd_ holds from
    // the constructor on.
    if (nameLength > bodyEnd_ - nextName_) Fail("the file is truncated (a name ends beyond the data)");
    nextName_ += nameLength;
    return {reinterpret_cast<const char*>(bytes_.data() + nameOffset), nameLength};
}

// Blocks must be 16-aligned, consecutive in entry order and past the index; Finish checks that the
// first one follows the names.
const uint8_t* CollectionIndex::Data(uint64_t dataOffset, uint64_t dataSize, const std::string& item) {
    // The first block follows the names; each further one the block before it.
    if (dataOffset % kCollectionAlign != 0 || (nextData_ != 0 && dataOffset != nextData_) ||
        dataOffset < kCollectionHeaderSize + uint64_t{count_} * kCollectionEntrySize)
        Fail("bad index (the data of '" + item + "' is not where the layout puts it)");
    // dataOffset is bounded first, so bodyEnd_ - dataOffset cannot wrap.
    if (dataOffset > bodyEnd_ || dataSize > bodyEnd_ - dataOffset)
        Fail("the file is truncated (the data of '" + item + "' ends beyond the file)");
    // A zero nextData_ marks the first call; a real offset is never 0, since it lies past the
    // 16-byte header.
    if (nextData_ == 0) firstData_ = dataOffset;
    // Example: 10 bytes at 144 put the next block at 160.
    nextData_ = AlignUp(dataOffset + dataSize);
    return bytes_.data() + dataOffset;
}

void CollectionIndex::Finish() const {
    // Example: names ending at 141 require the first block at 144; with no entries, the body
    // itself must end there.
    if (count_ > 0 && firstData_ != AlignUp(nextName_)) Fail("bad index (the data does not follow the names)");
    const uint64_t end = count_ > 0 ? nextData_ : AlignUp(nextName_);
    // Every body byte must be accounted for: no gap and no extra bytes before the trailer.
    if (end != bodyEnd_) Fail("unexpected bytes after the last entry");
}

// Only the first 8 bytes are kept; the ninth is the literal's terminating zero.
CollectionWriter::CollectionWriter(const char (&magic)[9], size_t count) : magic_(magic, 8) { items_.reserve(count); }

void CollectionWriter::Add(const std::string& name, const void* data, size_t dataSize,
                           const std::function<void(ByteWriter&)>& fields) {
    ByteWriter w;
    // Fields are serialized now, but only a pointer to the data is stored, so it must stay valid
    // until Finish.
    fields(w);
    items_.push_back({name, data, dataSize, std::move(w.Data())});
}

std::vector<uint8_t> CollectionWriter::Finish() {
    // The index and name sizes are summed first, so each entry's offsets are known before any
    // entry is written.
    const uint64_t indexEnd = kCollectionHeaderSize + items_.size() * kCollectionEntrySize;
    uint64_t namesEnd = indexEnd;
    for (const auto& it : items_) namesEnd += it.name.size();
    ByteWriter w;
    w.Bytes(magic_);
    w.U32(static_cast<uint32_t>(items_.size()));
    // The reserved header word is written as zero.
    w.U32(0);
    // Example: two items named with 4 and 5 bytes: the index ends at 16+80=96, the names at 105,
    // and the first data starts at 112.
    uint64_t name = indexEnd, data = AlignUp(namesEnd);
    for (const auto& it : items_) {
        const size_t at = w.Data().size();
        w.U64(data);
        w.U32(static_cast<uint32_t>(name));
        w.U16(static_cast<uint16_t>(it.name.size()));
        w.Array(it.fields.data(), it.fields.size());
        w.Data().resize(at + kCollectionEntrySize);  // the item's fields end in reserved zeros
        name += it.name.size();
        // Advances exactly as CollectionIndex::Data expects: each block starts at the previous end
        // rounded up to 16.
        data = AlignUp(data + it.dataSize);
    }
    for (const auto& it : items_) w.Bytes(it.name);
    for (const auto& it : items_) {
        // Zero padding before each block makes its real offset match the one written into the
        // index.
        w.Data().resize(AlignUp(w.Data().size()));
        w.Array(static_cast<const uint8_t*>(it.data), it.dataSize);
    }
    // The body ends on a 16-byte boundary, as the reader's Finish requires.
    w.Data().resize(AlignUp(w.Data().size()));
    // This covers exactly the span CheckCollectionFrame checks against the stored checksum.
    const uint64_t sum = BodyChecksum(w.Data().data(), w.Data().size());
    w.Bytes(kTrailer);
    w.U32(0);
    w.U64(sum);
    return std::move(w.Data());
}

}  // namespace grostan
