/*
 * Reads and checks an unpacked collection's manifest. The file is split into lines and any
 * trailing carriage return is dropped. The first line chooses pictures or sounds, and every later
 * line that is neither blank nor a comment must have exactly seven tab-separated fields, the first
 * naming a file. Field values are checked later, one field at a time, through Number and Hex,
 * which report errors through Fail with the file and line number.
 */
#include "manifest.h"

#include <charconv>

#include "platform/formats/data_file.h"

namespace grostan::data {

namespace {

constexpr const char* kPicturesTag = "# pictures:";
constexpr const char* kSoundsTag = "# sounds:";
constexpr size_t kFieldCount = 7;

// Always returns at least one part, so rows[0] exists even for an empty file; a trailing separator
// yields a final empty part.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(line.substr(start, at - start));
    parts.push_back(line.substr(start));
    return parts;
}

}  // namespace

std::string ManifestHeader(CollectionKind kind) {
    if (kind == CollectionKind::kPictures)
        return std::string(kPicturesTag) +
               " file, name, pattern width, pattern height, skip width, skip height, transparent colour (RGB565 hex)";
    return std::string(kSoundsTag) + " file, name, looping, frequency, pan, volume, max copies";
}

void Manifest::Fail(const ManifestLine& line, const std::string& what) const {
    throw DataFileError(path + ": line " + std::to_string(line.number) + ": " + what);
}

long Manifest::Number(const ManifestLine& line, size_t field, long min, long max) const {
    const std::string& text = line.fields[field];
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars refuses a leading '+' or spaces, and the end check rejects trailing text such as
    // "12px"; the message counts fields from 1, so index 2 is reported as field 3.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        Fail(line, "field " + std::to_string(field + 1) + " ('" + text + "') must be a whole number from " +
                       std::to_string(min) + " to " + std::to_string(max));
    return value;
}

unsigned long Manifest::Hex(const ManifestLine& line, size_t field, unsigned long max) const {
    std::string text = line.fields[field];
    // An optional 0x prefix is dropped, but "0x" alone is kept and so fails; the message quotes
    // the field as it was written.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max)
        Fail(line, "field " + std::to_string(field + 1) + " ('" + line.fields[field] +
                       "') must be a hexadecimal colour such as F81F");
    return value;
}

Manifest ReadManifest(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadInputFile(path);
    std::vector<std::string> rows = Split(std::string(bytes.begin(), bytes.end()), '\n');
    for (std::string& row : rows)
        if (!row.empty() && row.back() == '\r') row.pop_back();

    Manifest m;
    m.path = path;
    // rfind at position 0 tests only whether the row starts with the tag.
    if (rows[0].rfind(kPicturesTag, 0) == 0) {
        m.kind = CollectionKind::kPictures;
    } else if (rows[0].rfind(kSoundsTag, 0) == 0) {
        m.kind = CollectionKind::kSounds;
    } else {
        throw DataFileError(path + ": the first line must begin with '" + kPicturesTag + "' or '" + kSoundsTag + "'");
    }

    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].empty() || rows[i][0] == '#') continue;
        ManifestLine line{static_cast<int>(i + 1), Split(rows[i], '\t')};
        if (line.fields.size() != kFieldCount)
            m.Fail(line, "expected " + std::to_string(kFieldCount) + " tab-separated fields, found " +
                             std::to_string(line.fields.size()));
        if (line.fields[0].empty()) m.Fail(line, "no file name");
        m.lines.push_back(std::move(line));
    }
    return m;
}

}  // namespace grostan::data
