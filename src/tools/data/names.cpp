/*
 * Converts item names between Windows-1251 and UTF-8 and builds file names for unpacked items.
 * Each file name is a zero-padded index followed by the name, with ASCII letters, digits, '_' and
 * '-' kept as they are, spaces turned into '_', Cyrillic letters spelled in Latin, and any other
 * byte written as xHH.
 */
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "platform/formats/data_file.h"
#include "convert.h"
#include "tool.h"

namespace grostan::data {

namespace {

// Latin spelling of the Windows-1251 capitals А..Я (192..223); the hard and
// soft signs have none and are hex-escaped instead.
constexpr const char* kCapitals[32] = {"A", "B", "V",  "G",  "D",  "E",    "Zh", "Z", "I", "Y", "K",
                                        "L", "M", "N",  "O",  "P",  "R",    "S",  "T", "U", "F", "Kh",
                                        "Ts", "Ch", "Sh", "Shch", nullptr, "Y", nullptr, "E", "Yu", "Ya"};

// Lower-case letters 224..255 reach the same entries as the capitals through the modulo and then
// get a lower-case first letter: 0xE6 gives "zh". The codes 168 and 184 give "Yo" and "yo".
std::string Transliterate(unsigned char c) {
    std::string latin;
    if (c == 168 || c == 184) {
        latin = "Yo";
    } else if (c >= 192 && kCapitals[(c - 192) % 32]) {
        latin = kCapitals[(c - 192) % 32];
    } else {
        return {};
    }
    if (c >= 224 || c == 184) latin[0] = static_cast<char>(latin[0] - 'A' + 'a');
    return latin;
}

}  // namespace

std::string Cp1251ToUtf8(const std::string& cp1251) {
    std::string out;
    if (Convert("UTF-8", "CP1251", cp1251, out)) return out;
    // 0x98 is the one byte without a character: show it as '?' rather than lose the rest.
    out.clear();
    for (const char c : cp1251) {
        std::string one;
        // Converting one byte at a time keeps every byte that does convert when the whole string
        // fails.
        out += Convert("UTF-8", "CP1251", std::string(1, c), one) ? one : "?";
    }
    return out;
}

std::string Utf8ToCp1251(const std::string& utf8, const std::string& where) {
    std::string out;
    if (!Convert("CP1251", "UTF-8", utf8, out))
        throw DataFileError(where + ": the name '" + utf8 + "' is not valid UTF-8 or has letters outside Windows-1251");
    return out;
}

std::string SafeFileStem(size_t index, size_t count, const std::string& cp1251Name) {
    int digits = 4;
    // Four digits serve up to 10000 items, with one more for each tenfold above that: 12000 items
    // give 5-digit prefixes such as 00042_.
    for (size_t n = 10000; n < count; n *= 10) ++digits;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%0*zu_", digits, index);

    std::string stem = prefix;
    for (const char ch : cp1251Name) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            stem += ch;
        } else if (c == ' ') {
            stem += '_';
        } else if (const std::string latin = Transliterate(c); !latin.empty()) {
            stem += latin;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "x%02X", c);
            stem += hex;
        }
    }
    return stem;
}

}  // namespace grostan::data
