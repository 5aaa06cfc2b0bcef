/*
 * Converts text between Windows-1251 bytes and UTF-8, compares 1251 text without regard to letter
 * case, and turns UTF-8 text into filesystem paths and back. Cp1251ToUtf8 maps each byte through
 * kUpperHalf and encodes the result with AppendUtf8. Utf8ToCp1251 decodes with NextCodePoint and
 * looks each code point up in that same table with ToCp1251, so both directions stay in step with
 * one table. File names from settings pass through LocalFileName, and Utf8Path and PathUtf8 carry
 * them across the filesystem seam, each giving an empty result when conversion throws.
 */
#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace grostan {

// Only ASCII A..Z, the 32 capitals at 0xC0..0xDF and 0xA8 are folded, each to the byte its lower
// case sits at, for example 0xC0 to 0xE0. Every other byte comes back unchanged.
unsigned char LowerCp1251(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 32);  // А..Я
    if (c == 0xA8) return 0xB8;                                            // Ё
    return c;
}

// Byte lengths must match first. After that each pair of bytes is compared after folding, so the
// same word in upper and lower Cyrillic letters compares equal.
bool SameTextCp1251(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerCp1251(static_cast<unsigned char>(a[i])) != LowerCp1251(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {

// The upper half of Windows-1251 in Unicode; 0 marks the one unused byte.
// Our own table rather than the system's converter: every system the game
// runs on (a browser, Windows) converts the same way.
constexpr std::array<uint16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The next code point of UTF-8 text; a malformed sequence gives none and
// moves past its first byte, so one bad byte never loses the rest.
std::optional<uint32_t> NextCodePoint(const std::string& s, size_t& i) {
    // The byte is read as unsigned, so comparisons such as lead < 0x80 also work where char is
    // signed.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // i moves past the lead before anything is checked, so every failure below has still consumed
    // one byte.
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    // The count of continuation bytes the lead promises: 0xF0..0xF4 take three, 0xE0..0xEF take
    // two and 0xC2..0xDF take one. Stray continuations and the leads 0xC0 and 0xC1, which could
    // only start overlong forms, get -1.
    const int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    // A sequence cut short by the end of the text gives none.
    if (more < 0 || i + more > s.size()) return std::nullopt;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For D0 9F: 0xD0 & 0x1F = 0x10, then 0x10 << 6 | 0x1F = 0x41F.
    uint32_t code = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // On a bad continuation i still points just past the lead, so that byte is tried again as
        // a lead of its own.
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast rejects overlong forms (E0 80 80 decodes to 0, below 0x800). The other checks reject
    // values past U+10FFFF and UTF-16 surrogate values.
    if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return std::nullopt;
    // The continuation bytes are consumed only when the whole sequence is accepted.
    i += more;
    return code;
}

// Code 0 returns at the ASCII branch, so the table's unused 0 slot is never matched. Otherwise a
// linear search of the 128 entries runs, and the index found becomes the byte; an entry at index 5
// gives 0x85.
std::optional<unsigned char> ToCp1251(uint32_t code) {
    if (code < 0x80) return static_cast<unsigned char>(code);
    const auto at = std::find(kUpperHalf.begin(), kUpperHalf.end(), code);
    if (code > 0xFFFF || at == kUpperHalf.end()) return std::nullopt;
    return static_cast<unsigned char>(0x80 + (at - kUpperHalf.begin()));
}

}  // namespace

// Each range writes the lead marker plus six bits per continuation byte. For U+0416: 0xC0 | (0x416
// >> 6) = 0xD0, then 0x80 | 0x16 = 0x96. Codes from 0x110000 up append nothing.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Cp1251ToUtf8(const std::string& cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (const char ch : cp1251) {
        const auto c = static_cast<unsigned char>(ch);
        // ASCII bytes map to themselves; upper-half bytes take their code point from the table.
        const uint32_t code = c < 0x80 ? c : kUpperHalf[c - 0x80];
        // The unused byte, whose table entry is 0, is dropped, but a real NUL byte is still
        // written as 0.
        if (code != 0 || c == 0) AppendUtf8(out, code);
    }
    return out;
}

std::string Utf8ToCp1251(const std::string& utf8) {
    std::string out;
    // This reserve is an upper bound, because each code point gives at most one byte.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const std::optional<uint32_t> code = NextCodePoint(utf8, i);
        // Malformed bytes are skipped; NextCodePoint always advances i by at least one byte, so
        // the loop ends.
        if (!code) continue;
        if (const std::optional<unsigned char> c = ToCp1251(*code)) out += static_cast<char>(*c);
    }
    return out;
}

// Backslash is ASCII and cannot occur inside a 1251 letter, so replacing it first is safe byte by
// byte: "Data\Music.dxw" becomes "Data/Music.dxw".
std::string LocalFileName(const std::string& cp1251) {
    std::string name = cp1251;
    std::replace(name.begin(), name.end(), '\\', '/');
    return Cp1251ToUtf8(name);
}

std::filesystem::path Utf8Path(std::string_view utf8) {
    try {
        // Building from a u8string makes the path read these bytes as UTF-8 and not in the ANSI
        // code page.
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::exception&) {  // not UTF-8, where the system converts (Windows)
        return {};
    }
}

std::string PathUtf8(const std::filesystem::path& path) {
    try {
        // Converting the native name to UTF-8 can throw when the name has no UTF-8 form. A caller
        // then gets an empty string, the same as for an empty path.
        const std::u8string utf8 = path.u8string();
        return std::string(utf8.begin(), utf8.end());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace grostan
