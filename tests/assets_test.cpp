// The built game folder holds every picture, sound and track the game asks
// for, so no name can be missing at run time.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "assets/asset_names.h"
#include "platform/formats/data_file.h"
#include "platform/formats/graphic_file.h"
#include "platform/formats/wave_file.h"

namespace grostan {
namespace {

const std::string kGameDir = GAME_DIR;

std::string Missing(const std::vector<std::string>& required, const std::set<std::string>& present) {
    std::string missing;
    for (const std::string& name : required)
        if (!present.count(name)) missing += " '" + name + "'";
    return missing;
}

std::string Lowercase(std::string s) {
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 'A' && u <= 'Z') c = static_cast<char>(u + 32);
        if (u >= 0xC0 && u <= 0xDF) c = static_cast<char>(u + 32);  // Windows-1251 А..Я
    }
    return s;
}

TEST(BuiltAssets, EveryRequiredPictureIsInTheCollection) {
    const std::vector<GraphicItem> items = ReadGraphicFile(kGameDir + "/Data/Graphic.dxg");
    std::set<std::string> present;
    for (const GraphicItem& it : items) present.insert(it.name);
    // Exact bytes: "help1" and "Help1", "Bukva_А" and "Bukva_а" are different pictures.
    EXPECT_EQ(Missing(assets::RequiredPictureNames(), present), "") << "pictures missing (Windows-1251 bytes)";
}

TEST(BuiltAssets, EveryPictureHasAConsistentPatternGrid) {
    for (const GraphicItem& it : ReadGraphicFile(kGameDir + "/Data/Graphic.dxg")) {
        SCOPED_TRACE(it.name);
        const int w = it.patternWidth > 0 ? it.patternWidth : it.picture.width;
        const int h = it.patternHeight > 0 ? it.patternHeight : it.picture.height;
        const int columns = (it.picture.width + it.skipWidth) / (w + it.skipWidth);
        const int rows = (it.picture.height + it.skipHeight) / (h + it.skipHeight);
        EXPECT_GE(columns * rows, 1);
        EXPECT_EQ(it.picture.pixels.size(), static_cast<size_t>(it.picture.width) * it.picture.height);
    }
}

TEST(BuiltAssets, EveryRequiredSoundIsInTheCollection) {
    const std::vector<WaveItem> items = ReadWaveFile(kGameDir + "/Data/Music.dxw");
    // Sounds are looked up ignoring case.
    std::set<std::string> present;
    for (const WaveItem& it : items) {
        present.insert(Lowercase(it.name));
        EXPECT_GT(it.Frames(), 0u) << "sound '" << it.name << "' is empty";
    }
    std::vector<std::string> required;
    for (const std::string& name : assets::RequiredSoundNames()) required.push_back(Lowercase(name));
    EXPECT_EQ(Missing(required, present), "") << "sounds missing";
}

TEST(BuiltAssets, TheThreeMusicTracksExist) {
    for (const char* track : {"1", "2", "3"}) {
        const std::filesystem::path file = kGameDir + "/" + assets::MusicFile(track);
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_GT(std::filesystem::file_size(file), 0u);
        // The music library loads only real XM modules.
        const std::vector<uint8_t> bytes = ReadWholeFile(file.string());
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 17)), "Extended Module: ");
    }
}

}  // namespace
}  // namespace grostan
