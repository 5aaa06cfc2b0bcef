/*
 * Helpers shared by the tests: temporary folders, a polling wait, whole-file reads and writes, and
 * builders for pictures, sounds, JPEGs and compiled translations. The builders make fixed content
 * that includes edge cases, such as a sound with zero frames and a one-pixel picture. GameFolder
 * writes a Data and Music tree holding every required picture and sound, then makes it the current
 * directory. Its destructor switches back to the directory that was current when it was built.
 */
#include "test_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "assets/asset_names.h"
#include "libs/Vomark.h"
#include "platform/formats/data_file.h"

namespace grostan::test {

// An empty path means the folder could not be made. The constructor throws, so it never finishes
// with no folder.
TempFolder::TempFolder(const std::string& prefix) : folder_((prefix + "-").c_str()) {
    if (folder_.Path().empty()) throw std::runtime_error("cannot make a temporary folder for " + prefix);
}

// Returns true as soon as happened() holds, and false once the limit has passed. The condition is
// checked before the deadline, so a condition already true passes even with a zero limit. Pauses
// double from 1 ms and are capped at 20 ms: 1, 2, 4, 8, 16, 20, 20...
bool WaitUntil(const std::function<bool()>& happened, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Short polls at first: most events come within a few milliseconds.
    auto pause = std::chrono::milliseconds(1);
    while (!happened()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

// Uses EXPECT, so a timeout is recorded as a failure but the calling test goes on.
void WaitForAdFetches() {
    EXPECT_TRUE(Vomark::WaitIdle(kEventLimit)) << "the advertising library's workers still fetch after "
                                                << kEventLimit.count() << " ms";
}

// Reads the bytes unchanged. A missing file gives an empty string, because the stream's iterators
// start out equal.
std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream truncates the file. A failed write is not reported.
void WriteFileText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Creates the missing parent folders first, so a file can be written deep inside an empty tree.
void Touch(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    WriteFileText(file, text);
}

// Every pixel has the same colour, and the transparent key is set to 0xF81F.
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

// 64 samples, all at 1000.
WaveItem ShortSound(const std::string& name, bool looping) {
    WaveItem w;
    w.name = name;
    w.samples.assign(64, 1000);
    w.looping = looping;
    return w;
}

// Encodes a solid-colour RGB image in memory at quality 95, written progressively if asked. The
// same row is written for every scanline.
std::vector<uint8_t> Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the output buffer and sets its size. It is freed below with free,
    // after the bytes are copied.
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
    // The bytes are copied before the compressor and its buffer are released.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

namespace {

PixelBlock Gradient(int w, int h, uint16_t key) {
    PixelBlock b;
    b.width = w;
    b.height = h;
    for (int i = 0; i < w * h; ++i) {
        // Colours from all over the 16-bit range, some key pixels and some pure blue.
        uint16_t c = static_cast<uint16_t>(i * 2654435761u >> 16);
        if (i % 11 == 3) c = 0x001F;
        if (i % 7 == 0) c = key;
        b.pixels.push_back(c);
    }
    return b;
}

GraphicItem Picture(std::string name, int w, int h, int pw, int ph, int sw, int sh, uint16_t key) {
    return {.name = std::move(name), .picture = Gradient(w, h, key), .patternWidth = pw, .patternHeight = ph,
            .skipWidth = sw, .skipHeight = sh, .transparentColor = key};
}

}  // namespace

// The list holds the case pairs Bukva_ and help1/Help1, a picture with no pattern size, one with
// only a pattern height, and grids with skips.
std::vector<GraphicItem> PictureFixture() {
    return {
        Picture("Bukva_\xC0", 34, 8, 10, 8, 2, 0, 0xF81F),     // "Bukva_А": a strip of three with gaps
        Picture("Bukva_\xE0", 12, 12, 0, 0, 0, 0, 0xF81F),     // "Bukva_а": whole picture
        Picture("help1", 21, 17, 10, 8, 1, 1, 0x0000),         // 2 x 2 grid, black key
        Picture("Help1", 1, 1, 1, 1, 0, 0, 0xFFFF),             // smallest possible
        Picture("Splash Screen", 40, 30, 0, 10, 0, 0, 0x07E0),  // three rows
    };
}

namespace {

WaveItem Sound(std::string name, int channels, int rate, size_t frames, bool looping, int frequency, int pan,
               int volume, int maxCopies) {
    std::vector<int16_t> samples;
    // Writes frames × channels interleaved samples. Each sample keeps the low 16 bits of i × 7919
    // - 30000, so the values wrap all over the range.
    for (size_t i = 0; i < frames * channels; ++i) samples.push_back(static_cast<int16_t>(i * 7919 - 30000));
    return {.name = std::move(name), .channels = channels, .sampleRate = rate, .samples = std::move(samples),
            .looping = looping, .frequency = frequency, .pan = pan, .volume = volume, .maxCopies = maxCopies};
}

}  // namespace

// Lays out a 28-byte header of seven words, then the table of originals at 28 and the table of
// translations at 28 + 8n. Each table entry is a length that leaves out the NUL, followed by an
// offset. Last comes the pool of NUL-terminated strings at 28 + 16n. For one pair "a"/"b", "a"
// sits at 44 and "b" at 46.
std::vector<uint8_t> CompiledTranslation(const std::vector<std::pair<std::string, std::string>>& texts,
                                         bool bigEndian) {
    std::vector<uint8_t> out;
    const auto word = [&](uint32_t v) {
        // Writes each 32-bit word in little-endian order, or in big-endian order if bigEndian is
        // set.
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(bigEndian ? v >> (24 - 8 * k) : v >> (8 * k)));
    };
    const auto n = static_cast<uint32_t>(texts.size());
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t at = translations + 8 * n;
    for (const uint32_t v : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) word(v);
    std::string pool;
    for (const bool second : {false, true})
        for (const auto& [original, translation] : texts) {
            const std::string& s = second ? translation : original;
            word(static_cast<uint32_t>(s.size()));
            word(at);
            at += static_cast<uint32_t>(s.size()) + 1;
            pool += s;
            pool += '\0';
        }
    out.insert(out.end(), pool.begin(), pool.end());
    return out;
}

// Puts a two-entry translation and a menu picture in kTranslatedMenuColor under Data/<language
// code>, so a test can tell whether the translated files were loaded.
void GameFolder::AddTranslation(Language language) {
    const std::filesystem::path folder = dir_ / "Data" / std::string(LanguageCode(language));
    std::filesystem::create_directories(folder);
    WriteWholeFile((folder / "texts.mo").string(),
                   CompiledTranslation({{"Гростан", "Grostan"}, {"Гростан [ПАУЗА]", "Grostan [PAUSED]"}}));
    WriteGraphicFile((folder / "Graphic.dxg").string(), {SolidPicture("menu", 200, 150, kTranslatedMenuColor)});
}

// The third sound has zero frames, a zero-volume sound sits beside it, and rate, frequency and
// copy counts are pushed to extremes.
std::vector<WaveItem> SoundFixture() {
    return {
        Sound("tank_move", 1, 22050, 300, true, 0, 0, 100, 1),
        Sound("\xC2\xFB\xF1\xF2\xF0\xE5\xEB", 2, 44100, 257, false, 11025, -100, 0, 4),  // "Выстрел"
        Sound("1", 2, 8000, 0, false, 192000, 100, 55, 65535),                          // silent
    };
}

// Saves the current directory before anything else, so the destructor can return to it. Pictures
// on the background list are 200 by 150, and all others are 8 by 8.
GameFolder::GameFolder(bool writeGraphics, bool writeSounds) {
    previous_ = std::filesystem::current_path();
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
    // The switch into the folder comes last, after every file is written.
    std::filesystem::current_path(dir_.Path());
}

// Uses the error_code overload, so a failed switch back does not throw from the destructor.
GameFolder::~GameFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

}  // namespace grostan::test
