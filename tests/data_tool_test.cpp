// grostan-data on small collections written here: in-process through its
// entry point, and once as the program a player runs.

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
#include "test_support.h"
#include "tools/data/tool.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

// GAME_DIR must expand to a string literal: the two adjacent literals are joined into one path at
// compile time.
const std::string kTool = GAME_DIR "/grostan-data";

struct ToolRun {
    // Stays -1 when the program ended without a normal exit status.
    int exitCode = -1;
    std::string out;
    std::string err;
};

using test::ReadFileText;
using test::WriteFileText;

// Splits on '\n' only, so a final newline adds no empty last entry and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

// A fresh folder per test, removed afterwards.
class DataTool : public ::testing::Test {
protected:
    // Runs before every test body, so both fixture collections are freshly written into this
    // test's own folder; the case tables below read pictures_ and sounds_, which are set only
    // here.
    void SetUp() override {
        pictures_ = (dir_ / "Graphic.dxg").string();
        sounds_ = (dir_ / "Music.dxw").string();
        WriteGraphicFile(pictures_, test::PictureFixture());
        WriteWaveFile(sounds_, test::SoundFixture());
    }

    // The tool's whole command line, in this process.
    static ToolRun Tool(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ToolRun run;
        // The entry point takes the arguments without a program name and returns the exit code;
        // its output and complaints are caught in string streams.
        run.exitCode = data::RunDataTool(args, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // The program itself, as a player starts it.
    ToolRun Process(const std::vector<std::string>& args) const {
        // Every argument is put in single quotes for the shell, and both streams go to files in
        // the test folder, since std::system hands back only a status.
        std::string command = "'" + kTool + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        command += " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        ToolRun run;
        // A program ended by a signal gives -1, which matches no expected exit code.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFileText(out);
        run.err = ReadFileText(err);
        return run;
    }

    // folder_ must be declared before dir_: members are initialised in declaration order and dir_
    // binds to the path folder_ holds.
    test::TempFolder folder_{"grostan-data-tool"};
    const fs::path& dir_ = folder_.Path();
    std::string pictures_;
    std::string sounds_;
};

TEST_F(DataTool, ListPrintsOneLinePerItem) {
    // Each line is an item's name and tab-separated numbers, in the order the collection holds
    // them, not sorted: help1 comes before Help1. Names keep their UTF-8 letters, and Bukva_А and
    // Bukva_а stay two items.
    const struct {
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {pictures_,
         {"Bukva_А\t34\t8\t10\t8\t3", "Bukva_а\t12\t12\t12\t12\t1", "help1\t21\t17\t10\t8\t4",
          "Help1\t1\t1\t1\t1\t1", "Splash Screen\t40\t30\t40\t10\t3"}},
        {sounds_, {"tank_move\t1\t22050\t300\t1\t1", "Выстрел\t2\t44100\t257\t0\t4", "1\t2\t8000\t0\t0\t65535"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = Tool({"list", c.file});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out), c.lines);
    }
}

// The program answers like its entry point: output, complaints and exit codes.
TEST_F(DataTool, TheProgramRunsTheEntryPoint) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string outStart;
        std::string errPart;
    } cases[] = {
        {{"list", sounds_}, 0, "tank_move\t1\t22050\t300\t1\t1\n", ""},
        {{"lsit", pictures_}, 2, "", "unknown command 'lsit'"},
        {{"list", (dir_ / "nothing.dxg").string()}, 1, "", "nothing.dxg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ToolRun run = Process(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart);
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        // The spawned program must print exactly what the entry point prints for the same
        // arguments; an empty errPart matches any stderr, since finding an empty string returns 0.
        EXPECT_EQ(run.out, Tool(c.args).out);
    }
}

TEST_F(DataTool, UnpackThenPackGivesTheSameBytes) {
    for (const std::string& file : {pictures_, sounds_}) {
        SCOPED_TRACE(file);
        // pack must rebuild every byte from the unpacked folder alone, checksum and item order
        // included, for the repacked file to equal the fixture.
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
    // manifest.txt holds one header line and then one line per picture, with the file name before
    // the first tab.
    const std::vector<std::string> manifest = Lines(ReadFileText(unpacked / "manifest.txt"));
    ASSERT_EQ(manifest.size(), 1 + test::PictureFixture().size());
    EXPECT_EQ(manifest[0].rfind("# pictures:", 0), 0u);

    // insert reports false when a name, once lower-cased, has been seen before.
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
    // The index prefix keeps names unique, the Cyrillic letter becomes a Latin one and the space
    // an underscore; the item's own name follows unchanged, then its numbers and its key colour as
    // four hex digits.
    EXPECT_EQ(manifest[1], "0000_Bukva_A.png\tBukva_А\t10\t8\t2\t0\tF81F");
    EXPECT_EQ(manifest[5], "0004_Splash_Screen.png\tSplash Screen\t0\t10\t0\t0\t07E0");
}

TEST_F(DataTool, PackTurnsTheNewKeyColourTransparentAndNudgesOpaquePixelsOffIt) {
    const fs::path unpacked = dir_ / "pictures";
    ASSERT_EQ(Tool({"unpack", pictures_, unpacked.string()}).exitCode, 0);
    // A player makes pure blue the key of the first picture, which has opaque pure blue pixels.
    std::string manifest = ReadFileText(unpacked / "manifest.txt");
    const size_t at = manifest.find("\tF81F\n");
    ASSERT_NE(at, std::string::npos);
    // find picks the first line whose key is F81F, the first picture's; the replacement has the
    // same six characters, so the rest of the manifest is untouched.
    manifest.replace(at, 6, "\t001F\n");
    WriteFileText(unpacked / "manifest.txt", manifest);

    const std::string repacked = (dir_ / "edited.dxg").string();
    const ToolRun pack = Tool({"pack", unpacked.string(), repacked});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;

    const GraphicItem before = test::PictureFixture()[0];
    const GraphicItem after = ReadGraphicFile(repacked)[0];
    EXPECT_EQ(after.transparentColor, 0x001F);
    ASSERT_EQ(after.picture.pixels.size(), before.picture.pixels.size());
    for (size_t i = 0; i < before.picture.pixels.size(); ++i) {
        const uint16_t was = before.picture.pixels[i];
        // Pixels that were the old key 0xF81F take the new key 0x001F and stay transparent, opaque
        // pixels already 0x001F drop to 0x001E so they do not turn transparent, and all others are
        // kept.
        const uint16_t expected = was == 0xF81F ? 0x001F : was == 0x001F ? 0x001E : was;
        ASSERT_EQ(after.picture.pixels[i], expected) << "pixel " << i;
    }
}

TEST_F(DataTool, SheetDrawsOnePng) {
    const std::string sheet = (dir_ / "sheet.png").string();
    const ToolRun run = Tool({"sheet", pictures_, sheet});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> png = ReadWholeFile(sheet);
    // Only the eight-byte PNG signature and a length past it are checked, not the drawn pixels.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1a\n");
}

// --- Errors --------------------------------------------------------------

std::string Wav8Bit() {
    // A RIFF WAVE file with a 44-byte header and four samples: the RIFF size 36 + 4 is the file
    // length minus eight, the fmt chunk is 16 bytes, and the byte rate 22050 equals 22050 Hz times
    // one channel times one byte, so what pack refuses is its 8-bit depth.
    ByteWriter w;
    w.Bytes("RIFF");
    w.U32(36 + 4);
    w.Bytes("WAVEfmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(1);  // mono
    w.U32(22050);
    w.U32(22050);
    w.U16(1);
    w.U16(8);  // 8 bits
    w.Bytes("data");
    w.U32(4);
    w.Bytes("\x80\x90\xA0\xB0");
    return std::string(w.Data().begin(), w.Data().end());
}

TEST_F(DataTool, BadArgumentsAndBadFilesGiveAClearMessage) {
    const fs::path pics = dir_ / "pictures", snds = dir_ / "sounds";
    const fs::path unpacked = dir_ / "unpacked";
    // The collections are unpacked once here; each case copies these untouched folders before
    // damaging its own copy.
    ASSERT_EQ(Tool({"unpack", pictures_, (unpacked / "pictures").string()}).exitCode, 0);
    ASSERT_EQ(Tool({"unpack", sounds_, (unpacked / "sounds").string()}).exitCode, 0);
    const std::string damaged = (dir_ / "damaged.dxg").string();
    std::vector<uint8_t> bytes = ReadWholeFile(pictures_);
    // One bit flipped in the middle; the damaged-collection case expects the checksum to catch it.
    bytes[bytes.size() / 2] ^= 0x04;
    WriteWholeFile(damaged, bytes);
    const std::string out = (dir_ / "out.dxg").string();
    const std::string firstPng = (pics / "0000_Bukva_A.png").string();
    const std::string firstWav = (snds / "0000_tank_move.wav").string();
    // Replaces the first occurrence of from in the manifest of the given folder.
    const auto replaceInManifest = [](const fs::path& folder, const std::string& from, const std::string& to) {
        std::string m = ReadFileText(folder / "manifest.txt");
        m.replace(m.find(from), from.size(), to);
        WriteFileText(folder / "manifest.txt", m);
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
        {"bad PNG", {"pack", pics.string(), out}, [&] { WriteFileText(firstPng, "not a picture"); }, 1, {firstPng, "PNG"}},
        {"cut PNG", {"pack", pics.string(), out},
         [&] { std::string png = ReadFileText(firstPng); WriteFileText(firstPng, png.substr(0, png.size() / 2)); }, 1,
         {firstPng}},
        {"8-bit WAV", {"pack", snds.string(), out}, [&] { WriteFileText(firstWav, Wav8Bit()); }, 1, {firstWav, "16-bit"}},
        {"not a WAV", {"pack", snds.string(), out}, [&] { WriteFileText(firstWav, "RIFX"); }, 1, {firstWav, "not a WAV"}},
        {"cut WAV", {"pack", snds.string(), out},
         [&] { std::string wav = ReadFileText(firstWav); WriteFileText(firstWav, wav.substr(0, 60)); }, 1, {firstWav}},
        {"looping neither 0 nor 1", {"pack", snds.string(), out},
         [&] { replaceInManifest(snds, "\ttank_move\t1\t", "\ttank_move\t2\t"); }, 1, {"manifest.txt: line 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from freshly unpacked folders.
        fs::remove_all(pics);
        fs::remove_all(snds);
        fs::copy(unpacked / "pictures", pics, fs::copy_options::recursive);
        fs::copy(unpacked / "sounds", snds, fs::copy_options::recursive);
        // An empty prepare converts to false and is skipped.
        if (c.prepare) c.prepare();
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (const std::string& part : c.messageParts) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
        // No case ever writes out, so it must not exist after one: a pack that fails leaves no
        // partial collection behind.
        EXPECT_FALSE(fs::exists(out)) << "a failed pack left a file";
    }
}

}  // namespace
}  // namespace grostan
