// grostan-data pack DIR FILE: builds a collection from an unpacked folder.

#include <cstdio>
#include <filesystem>

#include "manifest.h"
#include "platform/formats/data_file.h"

namespace grostan::data {

namespace {

constexpr size_t kMaxItems = 100000;
constexpr size_t kMaxNameBytes = 255;

// Fails for names that do not convert to Windows-1251, and for names that are empty or longer than
// 255 bytes after conversion, where each character is one byte.
std::string ItemName(const Manifest& m, const ManifestLine& line) {
    const std::string name = Utf8ToCp1251(line.fields[1], m.path + ": line " + std::to_string(line.number));
    if (name.empty() || name.size() > kMaxNameBytes) m.Fail(line, "a name must be 1 to 255 characters long");
    return name;
}

std::vector<GraphicItem> PackPictures(const Manifest& m, const std::filesystem::path& dir) {
    std::vector<GraphicItem> items;
    for (const ManifestLine& line : m.lines) {
        GraphicItem it;
        it.name = ItemName(m, line);
        // Field indices start at 0: index 2 is the third column, the pattern width. A pattern size
        // of 0 means the whole picture, as GridOf takes it.
        it.patternWidth = static_cast<int>(m.Number(line, 2, 0, 8192));
        it.patternHeight = static_cast<int>(m.Number(line, 3, 0, 8192));
        it.skipWidth = static_cast<int>(m.Number(line, 4, 0, 8192));
        it.skipHeight = static_cast<int>(m.Number(line, 5, 0, 8192));
        it.transparentColor = static_cast<uint16_t>(m.Hex(line, 6, 0xFFFF));
        // The transparent colour is parsed first because ReadPng is given it.
        it.picture = ReadPng((dir / line.fields[0]).string(), it.transparentColor);
        // The pattern can be checked only once the picture's size is known, so this check comes
        // after the file is read.
        if (it.patternWidth > it.picture.width || it.patternHeight > it.picture.height)
            m.Fail(line, "the pattern " + std::to_string(it.patternWidth) + "x" + std::to_string(it.patternHeight) +
                             " is larger than the picture " + std::to_string(it.picture.width) + "x" +
                             std::to_string(it.picture.height));
        items.push_back(std::move(it));
    }
    return items;
}

std::vector<WaveItem> PackSounds(const Manifest& m, const std::filesystem::path& dir) {
    std::vector<WaveItem> items;
    for (const ManifestLine& line : m.lines) {
        WaveItem it;
        it.name = ItemName(m, line);
        // Only 0 and 1 are accepted for looping.
        it.looping = m.Number(line, 2, 0, 1) == 1;
        it.frequency = static_cast<int>(m.Number(line, 3, 0, 192000));
        it.pan = static_cast<int>(m.Number(line, 4, -100, 100));
        it.volume = static_cast<int>(m.Number(line, 5, 0, 100));
        it.maxCopies = static_cast<int>(m.Number(line, 6, 1, 65535));
        // ReadWav receives the item with the manifest's settings already filled in.
        ReadWav((dir / line.fields[0]).string(), it);
        items.push_back(std::move(it));
    }
    return items;
}

}  // namespace

int Pack(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw UsageError{};
    const std::filesystem::path dir = args[0];
    const std::string& file = args[1];

    // The manifest is read from DIR, and the item files it names are found relative to DIR.
    const Manifest m = ReadManifest((dir / kManifestName).string());
    // The item limit is checked before any picture or sound file is read.
    if (m.lines.size() > kMaxItems) throw DataFileError(m.path + ": more than 100000 items");
    if (m.kind == CollectionKind::kPictures) {
        const std::vector<GraphicItem> items = PackPictures(m, dir);
        WriteGraphicFile(file, items);
        Print(out, "%zu pictures packed into %s\n", items.size(), file.c_str());
    } else {
        const std::vector<WaveItem> items = PackSounds(m, dir);
        WriteWaveFile(file, items);
        Print(out, "%zu sounds packed into %s\n", items.size(), file.c_str());
    }
    return 0;
}

}  // namespace grostan::data
