// The built game folder holds every picture, sound and track the game asks
// for, so no name can be missing at run time; and the pictures that must fit
// each other on screen do.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "assets/asset_names.h"
#include "assets/layout.h"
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

// ---- Pictures that meet on screen, read from the built collection.

const GraphicItem* FindPicture(const std::string& name) {
    static const std::vector<GraphicItem> items = ReadGraphicFile(kGameDir + "/Data/Graphic.dxg");
    const auto it = std::find_if(items.begin(), items.end(), [&](const GraphicItem& i) { return i.name == name; });
    return it == items.end() ? nullptr : &*it;
}

bool Drawn(const GraphicItem& p, int x, int y) { return p.picture.at(x, y) != p.transparentColor; }

// First and last row holding a drawn pixel.
std::pair<int, int> InkRows(const GraphicItem& p) {
    int top = -1, bottom = -1;
    for (int y = 0; y < p.picture.height; ++y)
        for (int x = 0; x < p.picture.width; ++x)
            if (Drawn(p, x, y)) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

TEST(BuiltPictures, TheLevelNumberStandsOnTheBannersLine) {
    // The intro writes the number with the letter pictures right after the banner:
    // both must share cap height and baseline, or the number reads as an index.
    const GraphicItem* banner = FindPicture("Word_Level_begin");
    ASSERT_NE(banner, nullptr);
    const auto [bannerTop, bannerBottom] = InkRows(*banner);
    for (char d = '0'; d <= '9'; ++d) {
        SCOPED_TRACE(std::string("digit ") + d);
        const GraphicItem* digit = FindPicture(assets::DoubledDigitPicture(d));
        ASSERT_NE(digit, nullptr);
        const auto [top, bottom] = InkRows(*digit);
        // One row of play for the round digits' overshoot.
        EXPECT_NEAR(layout::kLevelNumberY + top, layout::kLevelBannerY + bannerTop, 1);
        EXPECT_NEAR(layout::kLevelNumberY + bottom, layout::kLevelBannerY + bannerBottom, 1);
    }
}

TEST(BuiltPictures, PanelsShowWhatLiesBehindTheirCutCorners) {
    for (const char* name : {"fon_help", "fon_options", "fon_high_scores", "Exit_Main", "ClearHighScore", "Enter_Name"}) {
        SCOPED_TRACE(name);
        const GraphicItem* panel = FindPicture(name);
        ASSERT_NE(panel, nullptr);
        const int w = panel->picture.width, h = panel->picture.height;
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {2, 2}, {w - 3, h - 3}})
            EXPECT_FALSE(Drawn(*panel, x, y)) << "corner pixel " << x << "," << y;
        EXPECT_TRUE(Drawn(*panel, w / 2, h / 2));
    }
}

TEST(BuiltPictures, TheBottomButtonsOfTheMenuPanelsStandInOneRow) {
    // Lit pictures cover their painted buttons exactly, so their ink shows where the buttons are.
    std::vector<std::pair<int, int>> rows;
    for (const layout::Placement& lit : {layout::kHlHighScoreClear, layout::kHlHighScoreBack, layout::kHlHighScoreView,
                                         layout::kHlHelpBack, layout::kHlOptionsBack}) {
        const GraphicItem* button = FindPicture(std::string(lit.picture));
        ASSERT_NE(button, nullptr) << lit.picture;
        const auto [top, bottom] = InkRows(*button);
        rows.emplace_back(lit.Y + top, lit.Y + bottom);
    }
    for (const auto& row : rows) EXPECT_EQ(row, rows.front());
}

TEST(BuiltPictures, TheNameFieldLeavesRoomBeforeTheName) {
    // The name is written from X 180; the field's light rim must stand well left of it.
    const GraphicItem* panel = FindPicture("Enter_Name");
    ASSERT_NE(panel, nullptr);
    const int x0 = (layout::kScreenWidth - panel->picture.width) / 2;
    const int y0 = (layout::kScreenHeight - panel->picture.height) / 2;
    const int y = (layout::kNameField.Y1 + layout::kNameField.Y2) / 2 - y0;
    int rim = -1;
    for (int x = layout::kPlayerNameX - 1; x >= x0 && rim < 0; --x)
        if ((panel->picture.at(x - x0, y) >> 11) >= 7) rim = x;  // red above a quarter: the rim, not the dark field
    ASSERT_GE(rim, 0);
    EXPECT_LE(rim, layout::kPlayerNameX - 8);
}

}  // namespace
}  // namespace grostan
