/*
 * Helpers shared by the tool's commands: reading an input file, telling sound collections from
 * picture collections by their magic, and working out an item's pattern grid.
 */
#include <cstring>
#include <filesystem>

#include "platform/formats/data_file.h"
#include "tool.h"

namespace grostan::data {

std::vector<uint8_t> ReadInputFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw DataFileError(path + ": is a folder, not a file");
    return ReadWholeFile(path);
}

CollectionKind DetectKind(const std::vector<uint8_t>& bytes) {
    // The two magics differ in their fifth byte; the readers check the rest.
    constexpr char kSoundMagic[] = "GRDXW";
    if (bytes.size() >= 5 && std::memcmp(bytes.data(), kSoundMagic, 5) == 0) return CollectionKind::kSounds;
    return CollectionKind::kPictures;
}

// A zero pattern size means the whole picture. The skip is the gap between patterns and is added
// once to the picture, because the last pattern has none after it: a 100-wide picture with 30-wide
// patterns and skip 5 gives (100+5)/(30+5) = 3 columns.
PatternGrid GridOf(const GraphicItem& item) {
    PatternGrid g;
    g.width = item.patternWidth > 0 ? item.patternWidth : item.picture.width;
    g.height = item.patternHeight > 0 ? item.patternHeight : item.picture.height;
    g.columns = (item.picture.width + item.skipWidth) / (g.width + item.skipWidth);
    g.rows = (item.picture.height + item.skipHeight) / (g.height + item.skipHeight);
    return g;
}

}  // namespace grostan::data
