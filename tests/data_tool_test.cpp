// grostan-data run as a player would run it, on small collections written here.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <functional>
#include <set>
#include <sstream>

#include "platform/formats/data_file.h"
#include "platform/formats/graphic_file.h"
#include "platform/formats/wave_file.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

const std::string kTool = GAME_DIR "/grostan-data";

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

// A fresh folder per test, removed afterwards.
class DataTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs of two build trees apart.
        dir_ = fs::path(::testing::TempDir()) /
               ("grostan_data_tool_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        pictures_ = (dir_ / "Graphic.dxg").string();
        sounds_ = (dir_ / "Music.dxw").string();
        WriteGraphicFile(pictures_, Pictures());
        WriteWaveFile(sounds_, Sounds());
    }
    void TearDown() override { fs::remove_all(dir_); }

    ToolRun Tool(const std::vector<std::string>& args) const {
        std::string command = "'" + kTool + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        command += " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        ToolRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadText(out);
        run.err = ReadText(err);
        return run;
    }

    static PixelBlock Block(int w, int h, uint16_t key, uint32_t seed) {
        PixelBlock b;
        b.width = w;
        b.height = h;
        for (int i = 0; i < w * h; ++i) {
            // Colours from all over the 16-bit range, some key pixels and some pure blue.
            uint16_t c = static_cast<uint16_t>((i + seed) * 40503u >> 3);
            if (i % 5 == 0) c = key;
            if (i % 11 == 3) c = 0x001F;
            b.pixels.push_back(c);
        }
        return b;
    }

    static GraphicItem Picture(std::string name, int w, int h, int pw, int ph, int sw, int sh, uint16_t key) {
        GraphicItem it;
        it.name = std::move(name);
        it.picture = Block(w, h, key, static_cast<uint32_t>(it.name.size() * 977));
        it.patternWidth = pw;
        it.patternHeight = ph;
        it.skipWidth = sw;
        it.skipHeight = sh;
        it.transparentColor = key;
        return it;
    }

    static std::vector<GraphicItem> Pictures() {
        return {
            Picture("Bukva_\xC0", 34, 8, 10, 8, 2, 0, 0xF81F),  // "Bukva_А"
            Picture("Bukva_\xE0", 3, 3, 0, 0, 0, 0, 0xF81F),    // "Bukva_а"
            Picture("help1", 21, 17, 10, 8, 1, 1, 0xF81F),
            Picture("Help1", 5, 3, 2, 0, 0, 0, 0xFFFF),
            Picture("Splash Screen", 40, 30, 0, 10, 0, 0, 0x0000),
        };
    }

    static WaveItem Sound(std::string name, int channels, int rate, size_t frames, bool looping, int frequency,
                          int pan, int volume, int maxCopies) {
        WaveItem it;
        it.name = std::move(name);
        it.channels = channels;
        it.sampleRate = rate;
        for (size_t i = 0; i < frames * channels; ++i) it.samples.push_back(static_cast<int16_t>(i * 7919));
        it.looping = looping;
        it.frequency = frequency;
        it.pan = pan;
        it.volume = volume;
        it.maxCopies = maxCopies;
        return it;
    }

    static std::vector<WaveItem> Sounds() {
        return {
            Sound("tank_move", 1, 22050, 300, true, 0, 0, 100, 1),
            Sound("\xC2\xFB\xF1\xF2\xF0\xE5\xEB", 2, 44100, 257, false, 11025, -100, 0, 4),  // "Выстрел"
            Sound("1", 2, 8000, 0, false, 0, 100, 55, 65535),
        };
    }

    fs::path dir_;
    std::string pictures_;
    std::string sounds_;
};

TEST_F(DataTool, ListPrintsOneLinePerItem) {
    const struct {
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {pictures_,
         {"Bukva_А\t34\t8\t10\t8\t3", "Bukva_а\t3\t3\t3\t3\t1", "help1\t21\t17\t10\t8\t4", "Help1\t5\t3\t2\t3\t2",
          "Splash Screen\t40\t30\t40\t10\t3"}},
        {sounds_, {"tank_move\t1\t22050\t300\t1\t1", "Выстрел\t2\t44100\t257\t0\t4", "1\t2\t8000\t0\t0\t65535"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = Tool({"list", c.file});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out), c.lines);
    }
}

TEST_F(DataTool, UnpackThenPackGivesTheSameBytes) {
    for (const std::string& file : {pictures_, sounds_}) {
        SCOPED_TRACE(file);
        const fs::path unpacked = file + ".d";
        const std::string repacked = file + ".again";
        const ToolRun unpack = Tool({"unpack", file, unpacked.string()});
        ASSERT_EQ(unpack.exitCode, 0) << unpack.err;
        const ToolRun pack = Tool({"pack", unpacked.string(), repacked});
        ASSERT_EQ(pack.exitCode, 0) << pack.err;
        EXPECT_EQ(ReadWholeFile(repacked), ReadWholeFile(file));
    }
}

TEST_F(DataTool, UnpackedFileNamesAreSafeAndUnique) {
    const fs::path unpacked = dir_ / "pictures";
    ASSERT_EQ(Tool({"unpack", pictures_, unpacked.string()}).exitCode, 0);
    const std::vector<std::string> manifest = Lines(ReadText(unpacked / "manifest.txt"));
    ASSERT_EQ(manifest.size(), 1 + Pictures().size());
    EXPECT_EQ(manifest[0].rfind("# pictures:", 0), 0u);

    std::set<std::string> foldedNames;
    for (size_t i = 1; i < manifest.size(); ++i) {
        SCOPED_TRACE(manifest[i]);
        const std::string file = manifest[i].substr(0, manifest[i].find('\t'));
        EXPECT_TRUE(fs::is_regular_file(unpacked / file));
        EXPECT_EQ(file.substr(file.size() - 4), ".png");
        std::string folded;
        for (const char c : file) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.') << file;
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // "help1" and "Help1" must not collide on a file system that ignores case.
        EXPECT_TRUE(foldedNames.insert(folded).second) << file;
    }
    EXPECT_EQ(manifest[1], "0000_Bukva_A.png\tBukva_А\t10\t8\t2\t0\tF81F");
    EXPECT_EQ(manifest[5], "0004_Splash_Screen.png\tSplash Screen\t0\t10\t0\t0\t0000");
}

TEST_F(DataTool, PackTurnsTheNewKeyColourTransparentAndNudgesOpaquePixelsOffIt) {
    const fs::path unpacked = dir_ / "pictures";
    ASSERT_EQ(Tool({"unpack", pictures_, unpacked.string()}).exitCode, 0);
    // A player makes pure blue the key of the first picture, which has opaque pure blue pixels.
    std::string manifest = ReadText(unpacked / "manifest.txt");
    const size_t at = manifest.find("\tF81F\n");
    ASSERT_NE(at, std::string::npos);
    manifest.replace(at, 6, "\t001F\n");
    WriteText(unpacked / "manifest.txt", manifest);

    const std::string repacked = (dir_ / "edited.dxg").string();
    const ToolRun pack = Tool({"pack", unpacked.string(), repacked});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;

    const GraphicItem before = Pictures()[0];
    const GraphicItem after = ReadGraphicFile(repacked)[0];
    EXPECT_EQ(after.transparentColor, 0x001F);
    ASSERT_EQ(after.picture.pixels.size(), before.picture.pixels.size());
    for (size_t i = 0; i < before.picture.pixels.size(); ++i) {
        const uint16_t was = before.picture.pixels[i];
        const uint16_t expected = was == 0xF81F ? 0x001F : was == 0x001F ? 0x001E : was;
        ASSERT_EQ(after.picture.pixels[i], expected) << "pixel " << i;
    }
}

TEST_F(DataTool, SheetDrawsOnePng) {
    const std::string sheet = (dir_ / "sheet.png").string();
    const ToolRun run = Tool({"sheet", pictures_, sheet});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> png = ReadWholeFile(sheet);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1a\n");
}

// --- Errors --------------------------------------------------------------

std::string Wav8Bit() {
    std::string w = "RIFF";
    const auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i)); };
    const auto u16 = [&w](uint16_t v) { w += static_cast<char>(v); w += static_cast<char>(v >> 8); };
    u32(36 + 4);
    w += "WAVEfmt ";
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(22050);
    u32(22050);
    u16(1);
    u16(8);      // 8 bits
    w += "data";
    u32(4);
    w += "\x80\x90\xA0\xB0";
    return w;
}

TEST_F(DataTool, BadArgumentsAndBadFilesGiveAClearMessage) {
    const fs::path pics = dir_ / "pictures", snds = dir_ / "sounds";
    ASSERT_EQ(Tool({"unpack", pictures_, pics.string()}).exitCode, 0);
    ASSERT_EQ(Tool({"unpack", sounds_, snds.string()}).exitCode, 0);
    const std::string damaged = (dir_ / "damaged.dxg").string();
    std::vector<uint8_t> bytes = ReadWholeFile(pictures_);
    bytes[bytes.size() / 2] ^= 0x04;
    WriteWholeFile(damaged, bytes);
    const std::string out = (dir_ / "out.dxg").string();
    const std::string firstPng = (pics / "0000_Bukva_A.png").string();
    const std::string firstWav = (snds / "0000_tank_move.wav").string();
    const auto replaceInManifest = [](const fs::path& folder, const std::string& from, const std::string& to) {
        std::string m = ReadText(folder / "manifest.txt");
        m.replace(m.find(from), from.size(), to);
        WriteText(folder / "manifest.txt", m);
    };

    const struct {
        const char* what;
        std::vector<std::string> args;
        std::function<void()> prepare;
        int exitCode;
        std::vector<std::string> messageParts;
    } cases[] = {
        {"no command", {}, {}, 2, {"usage"}},
        {"unknown command", {"lsit", pictures_}, {}, 2, {"lsit", "usage"}},
        {"missing argument", {"unpack", pictures_}, {}, 2, {"usage"}},
        {"extra argument", {"list", pictures_, sounds_}, {}, 2, {"usage"}},
        {"missing collection", {"list", (dir_ / "nothing.dxg").string()}, {}, 1, {(dir_ / "nothing.dxg").string()}},
        {"folder as the collection", {"list", pics.string()}, {}, 1, {pics.string(), "folder"}},
        {"damaged collection", {"list", damaged}, {}, 1, {damaged, "checksum"}},
        {"damaged collection to unpack", {"unpack", damaged, (dir_ / "x").string()}, {}, 1, {damaged}},
        {"damaged collection to draw", {"sheet", damaged, (dir_ / "x.png").string()}, {}, 1, {damaged}},
        {"sheet of sounds", {"sheet", sounds_, (dir_ / "x.png").string()}, {}, 1, {sounds_}},
        {"not a collection", {"list", firstPng}, {}, 1, {firstPng, "wrong header"}},
        {"no manifest", {"pack", (dir_ / "empty").string(), out},
         [this] { fs::create_directories(dir_ / "empty"); }, 1, {(dir_ / "empty" / "manifest.txt").string()}},
        {"manifest of unknown kind", {"pack", pics.string(), out},
         [&] { replaceInManifest(pics, "# pictures:", "# music:"); }, 1, {"manifest.txt", "first line"}},
        {"manifest line too short", {"pack", pics.string(), out},
         [&] { replaceInManifest(pics, "\t10\t8\t2\t0\tF81F", "\t10"); }, 1, {"manifest.txt: line 2", "fields"}},
        {"manifest number not a number", {"pack", pics.string(), out},
         [&] { replaceInManifest(pics, "\t10\t8\t2\t0\tF81F", "\tten\t8\t2\t0\tF81F"); }, 1,
         {"manifest.txt: line 2", "ten"}},
        {"manifest colour not hex", {"pack", pics.string(), out},
         [&] { replaceInManifest(pics, "\tF81F", "\tpink"); }, 1, {"manifest.txt: line 2", "pink"}},
        {"pattern larger than the picture", {"pack", pics.string(), out},
         [&] { replaceInManifest(pics, "\t10\t8\t2\t0\tF81F", "\t35\t8\t2\t0\tF81F"); }, 1,
         {"manifest.txt: line 2", "larger"}},
        {"missing PNG", {"pack", pics.string(), out}, [&] { fs::remove(firstPng); }, 1, {firstPng}},
        {"bad PNG", {"pack", pics.string(), out}, [&] { WriteText(firstPng, "not a picture"); }, 1, {firstPng, "PNG"}},
        {"cut PNG", {"pack", pics.string(), out},
         [&] { std::string png = ReadText(firstPng); WriteText(firstPng, png.substr(0, png.size() / 2)); }, 1,
         {firstPng}},
        {"8-bit WAV", {"pack", snds.string(), out}, [&] { WriteText(firstWav, Wav8Bit()); }, 1, {firstWav, "16-bit"}},
        {"not a WAV", {"pack", snds.string(), out}, [&] { WriteText(firstWav, "RIFX"); }, 1, {firstWav, "not a WAV"}},
        {"cut WAV", {"pack", snds.string(), out},
         [&] { std::string wav = ReadText(firstWav); WriteText(firstWav, wav.substr(0, 60)); }, 1, {firstWav}},
        {"looping neither 0 nor 1", {"pack", snds.string(), out},
         [&] { replaceInManifest(snds, "\ttank_move\t1\t", "\ttank_move\t2\t"); }, 1, {"manifest.txt: line 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from freshly unpacked folders.
        ASSERT_EQ(Tool({"unpack", pictures_, pics.string()}).exitCode, 0);
        ASSERT_EQ(Tool({"unpack", sounds_, snds.string()}).exitCode, 0);
        if (c.prepare) c.prepare();
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (const std::string& part : c.messageParts) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out)) << "a failed pack left a file";
    }
}

}  // namespace
}  // namespace grostan
