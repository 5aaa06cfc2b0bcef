// The game reads its two collections in place: pictures are drawn and sounds
// mixed straight from the mapped files, and what is loaded stays valid while
// the files are replaced on disk.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/formats/data_file.h"
#include "platform/dx/image_list.h"
#include "platform/audio/mixer.h"
#include "platform/dx/wave_list.h"
#include "test_support.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

class CollectionsInPlace : public ::testing::Test {
protected:
    std::string Path(const char* file) const { return (fs::canonical(dir_) / file).string(); }

    test::TempFolder folder_;
    const fs::path& dir_ = folder_.Path();
};

TEST_F(CollectionsInPlace, PicturesAreDrawnFromTheMappedFile) {
    const std::string file = Path("Graphic.dxg");
    WriteGraphicFile(file, {test::SolidPicture("strip", 20, 10, 0x1234, 10, 10), test::SolidPicture("dot", 1, 1, 7)});
    TDXImageList list;
    list.LoadFromFile(file);

    for (const char* name : {"strip", "dot"}) {
        SCOPED_TRACE(name);
        const TPictureCollectionItem& item = list.FindPicture(name);
        EXPECT_TRUE(test::InCollectionMemory(item.Picture().pixels, file));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(item.Picture().pixels) % 16, 0u);
    }
    Surface surface(4, 4);
    list.FindPicture("strip").DrawPattern(surface, -8, 1, 1);
    EXPECT_EQ(surface.PixelAt(0, 0), 0);
    EXPECT_EQ(surface.PixelAt(1, 1), 0x1234);

    // Pictures made in memory keep their own pixels.
    list.Assign({test::SolidPicture("own", 2, 2, 5)});
    EXPECT_FALSE(test::InCollectionMemory(list.FindPicture("own").Picture().pixels, file));
}

// Patterns without a transparent pixel are drawn as plain copies once known;
// the others must keep showing what lies under their transparent pixels,
// on the first draw and on every later one.
TEST(PatternDrawing, SolidAndKeyedPatternsOfOnePictureDrawTheSameEveryTime) {
    GraphicItem strip = test::SolidPicture("strip", 4, 2, 0x1111, 2, 2);
    strip.transparentColor = 0x0F0F;
    strip.picture.pixels[3] = 0x0F0F;  // pattern 1, top right: transparent
    TDXImageList list;
    list.Assign({strip});
    const TPictureCollectionItem& item = list.FindPicture("strip");
    for (int round = 0; round < 2; ++round) {
        for (const int index : {0, 1}) {
            Surface surface(3, 3);
            surface.Fill(0x7777);
            item.DrawPattern(surface, 1, 0, index);
            EXPECT_EQ(surface.PixelAt(1, 0), 0x1111) << "round " << round << " pattern " << index;
            EXPECT_EQ(surface.PixelAt(2, 0), index == 1 ? 0x7777 : 0x1111) << "round " << round << " pattern " << index;
            EXPECT_EQ(surface.PixelAt(0, 0), 0x7777);
            EXPECT_EQ(surface.PixelAt(2, 2), 0x7777);
        }
    }
}

TEST_F(CollectionsInPlace, SoundsAreMixedFromTheMappedFile) {
    const std::string file = Path("Music.dxw");
    WriteWaveFile(file, {test::ShortSound("shot", true)});
    TDXSound sound;
    TDXWaveList list(sound);
    list.LoadFromFile(file);
    const WaveItem& wave = list.Find("shot").Wave();
    EXPECT_TRUE(test::InCollectionMemory(wave.Samples().data(), file));
    EXPECT_TRUE(wave.samples.empty());  // no copy beside the mapping

    list.Find("shot").Play();
    Mixer& mixer = sound.GetMixer();
    std::vector<int16_t> out(2 * static_cast<size_t>(mixer.LatencyFrames() + 8));
    mixer.Render(out.data(), static_cast<int>(out.size() / 2));
    const int heard = static_cast<int>(std::lrint(1000 * Mixer::kMasterGain));
    EXPECT_EQ(out[out.size() - 2], heard);
    EXPECT_EQ(out[out.size() - 1], heard);
}

TEST_F(CollectionsInPlace, ReplacingTheFilesKeepsWhatIsLoadedUntilTheNextLoad) {
    const std::string pictures = Path("Graphic.dxg"), sounds = Path("Music.dxw");
    WriteGraphicFile(pictures, {test::SolidPicture("p", 2, 2, 1)});
    WaveItem loud = test::ShortSound("s");
    WriteWaveFile(sounds, {loud});
    TDXImageList images;
    images.LoadFromFile(pictures);
    TDXSound sound;
    TDXWaveList waves(sound);
    waves.LoadFromFile(sounds);

    // A player repacks the collections while the game runs: our writers
    // rename a new file over the old one, so the mapping keeps the old data.
    WriteGraphicFile(pictures, {test::SolidPicture("p", 2, 2, 2)});
    loud.samples.assign(64, 2000);
    WriteWaveFile(sounds, {loud});
    EXPECT_EQ(images.FindPicture("p").Picture().at(1, 1), 1);
    EXPECT_EQ(waves.Find("s").Wave().Samples()[0], 1000);

    images.LoadFromFile(pictures);
    waves.LoadFromFile(sounds);
    EXPECT_EQ(images.FindPicture("p").Picture().at(1, 1), 2);
    EXPECT_EQ(waves.Find("s").Wave().Samples()[0], 2000);

    // A damaged file is refused and the pictures loaded before stay.
    std::vector<uint8_t> bytes = ReadWholeFile(pictures);
    bytes[bytes.size() / 2] ^= 1;
    WriteWholeFile(pictures, bytes);
    EXPECT_THROW(images.LoadFromFile(pictures), DataFileError);
    EXPECT_EQ(images.FindPicture("p").Picture().at(1, 1), 2);
}

TEST_F(CollectionsInPlace, WhatIsNotAFileIsRefusedByName) {
    fs::create_directories(dir_ / "folder.dxg");
    const struct {
        std::string path;
        const char* messagePart;
    } cases[] = {
        {Path("missing.dxg"), "cannot open"},
        {Path("folder.dxg"), "folder"},
        {test::NotAFile(), "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TDXImageList list;
        try {
            list.LoadFromFile(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace grostan
