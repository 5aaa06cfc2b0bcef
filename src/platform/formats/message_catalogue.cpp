/*
 * Parses a compiled translation in place. The magic decides the byte order, and three header words
 * give the text count and the offsets of the originals and translations tables. Entry i of each
 * table pairs an original with its translation. Every table word and text is bounds-checked
 * against the file, and each failure throws DataFileError naming it.
 */
#include "platform/formats/message_catalogue.h"

#include "platform/formats/data_file.h"

namespace grostan {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;
// Far more than any translation of ours: a damaged count cannot make us
// walk gigabytes.
constexpr uint32_t kMaxTexts = 100000;

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
uint32_t Swapped(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24); }

// One of the file's two tables: `count` entries of (length, offset).
class StringTable {
public:
    StringTable(const std::string& name, std::span<const uint8_t> bytes, uint32_t at, bool swapped)
        : name_(name), bytes_(bytes), at_(at), swapped_(swapped) {}

    std::string Text(uint32_t i) const {
        // Entries are 8 bytes each; 64-bit arithmetic keeps at + i*8 from wrapping.
        const uint64_t entry = at_ + uint64_t{i} * 8;
        const uint32_t length = Word(entry), offset = Word(entry + 4);
        // msgfmt ends every text with a zero byte it does not count.
        if (uint64_t{offset} + length >= bytes_.size()) Fail("a text lies outside the file");
        return {reinterpret_cast<const char*>(bytes_.data()) + offset, length};
    }

private:
    uint32_t Word(uint64_t at) const {
        if (at + 4 > bytes_.size()) Fail("the file is truncated");
        uint32_t v = 0;
        // Assembled byte by byte as little-endian, so no alignment is needed, then swapped when
        // the magic showed the other byte order.
        for (int k = 3; k >= 0; --k) v = v << 8 | bytes_[at + k];
        return swapped_ ? Swapped(v) : v;
    }
    [[noreturn]] void Fail(const std::string& what) const { throw DataFileError(name_ + ": " + what); }

    const std::string& name_;
    std::span<const uint8_t> bytes_;
    uint32_t at_;
    bool swapped_;
};

}  // namespace

MessageCatalogue ParseMessageCatalogue(const std::string& name, std::span<const uint8_t> bytes) {
    // 20 bytes cover header words 0 to 4, the ones read below.
    if (bytes.size() < 20) throw DataFileError(name + ": not a compiled translation");
    uint32_t magic = 0;
    for (int k = 3; k >= 0; --k) magic = magic << 8 | bytes[k];
    if (magic != kMagic && magic != kSwappedMagic) throw DataFileError(name + ": not a compiled translation");
    const bool swapped = magic == kSwappedMagic;
    // The header's words 2..4: the count and the two tables' offsets.
    const auto word = [&](int i) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = v << 8 | bytes[4 * i + k];
        return swapped ? Swapped(v) : v;
    };
    const uint32_t count = word(2);
    // Checked before any walking, so a damaged count fails at once.
    if (count > kMaxTexts) throw DataFileError(name + ": too many texts");
    const StringTable originals(name, bytes, word(3), swapped);
    const StringTable translations(name, bytes, word(4), swapped);
    MessageCatalogue catalogue;
    for (uint32_t i = 0; i < count; ++i) {
        std::string original = originals.Text(i);
        if (original.empty()) continue;  // the header
        // emplace keeps the first of duplicate originals.
        catalogue.emplace(std::move(original), translations.Text(i));
    }
    return catalogue;
}

MessageCatalogue ReadMessageCatalogue(const std::string& path) {
    // The texts are copied out, so the bytes may go when this returns.
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    return ParseMessageCatalogue(path, bytes);
}

}  // namespace grostan
