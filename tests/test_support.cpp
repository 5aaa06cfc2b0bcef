#include "test_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <jpeglib.h>

#include "assets/asset_names.h"

namespace grostan::test {

GraphicItem SolidPicture(const std::string& name, int w, int h, uint16_t color, int pw, int ph) {
    GraphicItem it;
    it.name = name;
    it.picture.width = w;
    it.picture.height = h;
    it.picture.pixels.assign(static_cast<size_t>(w) * h, color);
    it.patternWidth = pw;
    it.patternHeight = ph;
    it.transparentColor = 0xF81F;
    return it;
}

WaveItem ShortSound(const std::string& name, bool looping) {
    WaveItem w;
    w.name = name;
    w.samples.assign(64, 1000);
    w.looping = looping;
    return w;
}

std::vector<uint8_t> Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::filesystem::path FreshTemporaryFolder(const std::string& prefix) {
    std::random_device random;
    for (;;) {
        const auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        if (std::filesystem::create_directory(dir)) return dir;  // false: it was there already
    }
}

GameFolder::GameFolder(bool writeGraphics, bool writeSounds) {
    previous_ = std::filesystem::current_path();
    dir_ = FreshTemporaryFolder("grostan-test-");
    std::filesystem::create_directories(dir_ / "Data");
    std::filesystem::create_directories(dir_ / "Music");
    if (writeGraphics) {
        std::vector<GraphicItem> pictures;
        // Backgrounds are tiled over the whole surface: a few large tiles, not thousands of small ones.
        const std::set<std::string> backgrounds{"Splash Screen", "menu", "fon_all", "SceneExit", "bgGameOver",
                                                "Scene1", "Scene2", "Scene3", "Scene4"};
        for (const auto& name : assets::RequiredPictureNames()) {
            const bool large = backgrounds.count(name) > 0;
            pictures.push_back(SolidPicture(name, large ? 200 : 8, large ? 150 : 8, 0x1234));
        }
        WriteGraphicFile((dir_ / "Data/Graphic.dxg").string(), pictures);
    }
    if (writeSounds) {
        std::vector<WaveItem> sounds;
        for (const auto& name : assets::RequiredSoundNames()) sounds.push_back(ShortSound(name));
        WriteWaveFile((dir_ / "Data/Music.dxw").string(), sounds);
    }
    std::filesystem::current_path(dir_);
}

GameFolder::~GameFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace grostan::test
