// The two collection files: what is written is read back unchanged, and
// damaged files are refused with an error naming the file.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "test_support.h"
#include "platform/formats/data_file.h"
#include "platform/formats/graphic_file.h"
#include "platform/formats/wave_file.h"

namespace grostan {
namespace {

// Cutting this many bytes off a sealed file removes exactly its trailer; Resealed and the
// trailer-missing case rely on that.
constexpr size_t kTrailerSize = 16;  // "END!", 4 reserved bytes, 64-bit checksum

using test::PictureFixture;
using test::SoundFixture;

// The test serializes, parses, compares every field, then serializes the parsed items again. Equal
// bytes show that writing is repeatable and that parsing keeps everything the writer needs.
TEST(GraphicFile, RoundTripKeepsEveryField) {
    const std::vector<GraphicItem> original = PictureFixture();
    const std::vector<uint8_t> bytes = SerializeGraphicFile(original);
    const std::vector<GraphicItem> read = ParseGraphicFile("Graphic.dxg", bytes);

    ASSERT_EQ(read.size(), original.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(original[i].name);
        EXPECT_EQ(read[i].name, original[i].name);
        EXPECT_EQ(read[i].picture.width, original[i].picture.width);
        EXPECT_EQ(read[i].picture.height, original[i].picture.height);
        EXPECT_EQ(read[i].picture.pixels, original[i].picture.pixels);
        EXPECT_EQ(read[i].patternWidth, original[i].patternWidth);
        EXPECT_EQ(read[i].patternHeight, original[i].patternHeight);
        EXPECT_EQ(read[i].skipWidth, original[i].skipWidth);
        EXPECT_EQ(read[i].skipHeight, original[i].skipHeight);
        EXPECT_EQ(read[i].transparentColor, original[i].transparentColor);
    }
    EXPECT_EQ(SerializeGraphicFile(read), bytes);
}

// Zero items must still make a complete file, one that parses to an empty list rather than being
// refused.
TEST(GraphicFile, EmptyCollectionRoundTrips) {
    const std::vector<uint8_t> bytes = SerializeGraphicFile({});
    EXPECT_TRUE(ParseGraphicFile("Graphic.dxg", bytes).empty());
}

TEST(GraphicFile, WriteAndReadThroughTheFileSystem) {
    // The process id in the name keeps concurrent runs of the test binary from sharing one file;
    // the file is removed at the end.
    const std::string path = ::testing::TempDir() + "formats_test_" + std::to_string(getpid()) + "_Graphic.dxg";
    WriteGraphicFile(path, PictureFixture());
    EXPECT_EQ(ReadGraphicFile(path).size(), PictureFixture().size());
    std::remove(path.c_str());
}

// Frames() is compared as well as the raw samples, so the frame count read back must also match.
TEST(WaveFile, RoundTripKeepsEveryField) {
    const std::vector<WaveItem> original = SoundFixture();
    const std::vector<uint8_t> bytes = SerializeWaveFile(original);
    const std::vector<WaveItem> read = ParseWaveFile("Music.dxw", bytes);

    ASSERT_EQ(read.size(), original.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(original[i].name);
        EXPECT_EQ(read[i].name, original[i].name);
        EXPECT_EQ(read[i].channels, original[i].channels);
        EXPECT_EQ(read[i].sampleRate, original[i].sampleRate);
        EXPECT_EQ(read[i].Frames(), original[i].Frames());
        EXPECT_EQ(read[i].samples, original[i].samples);
        EXPECT_EQ(read[i].looping, original[i].looping);
        EXPECT_EQ(read[i].frequency, original[i].frequency);
        EXPECT_EQ(read[i].pan, original[i].pan);
        EXPECT_EQ(read[i].volume, original[i].volume);
        EXPECT_EQ(read[i].maxCopies, original[i].maxCopies);
    }
    EXPECT_EQ(SerializeWaveFile(read), bytes);
}

// Reading a file that does not exist must throw a DataFileError whose text contains the full path.
TEST(CollectionFiles, MissingFileIsAnErrorNamingIt) {
    const std::string path = ::testing::TempDir() + "formats_test_no_such_file.dxg";
    try {
        ReadGraphicFile(path);
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// --- Damaged files -------------------------------------------------------

using Bytes = std::vector<uint8_t>;

// A body with a valid trailer, so the reader's own checks are reached.
Bytes Sealed(Bytes bytes) {
    // The checksum covers the body alone, so it is taken first. Then the end mark, four zero
    // reserved bytes and the eight checksum bytes, least significant first, are appended.
    const uint64_t sum = BodyChecksum(bytes.data(), bytes.size());
    bytes.insert(bytes.end(), {'E', 'N', 'D', '!', 0, 0, 0, 0});
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    return bytes;
}

// Removes the trailer, applies the change to the body and seals it again. The checksum then
// matches, so the reader gets past its end mark and checksum checks to the check the change is
// aimed at.
Bytes Resealed(Bytes bytes, const std::function<void(Bytes&)>& change) {
    bytes.resize(bytes.size() - kTrailerSize);
    change(bytes);
    return Sealed(std::move(bytes));
}

// Keeps only the first keep bytes and drops the trailer with the rest, which is why plain cuts are
// reported as a missing end mark.
Bytes Truncated(Bytes bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// Where the first item's data starts, as the first index entry says.
size_t FirstDataOffset(const Bytes& bytes) {
    // The header takes bytes 0 to 15, so the first 40-byte index entry starts at 16. Its first 8
    // bytes hold the data offset, which memcpy copies in host byte order.
    uint64_t at;
    std::memcpy(&at, bytes.data() + 16, 8);
    return static_cast<size_t>(at);
}

// A named way to spoil good bytes, paired with a fragment the refusal must mention.
struct DamagedCase {
    const char* what;
    std::function<Bytes(const Bytes&)> damage;
    const char* messagePart;  // a piece of the error text that tells the cause
};

// Runs one case. The parser must throw a DataFileError whose message starts with the file name and
// a colon and contains the case's fragment. If the parser returns normally, a failure is recorded
// and the remaining cases still run.
void ExpectRefused(const DamagedCase& c, const Bytes& good,
                   const std::function<void(const std::string&, const Bytes&)>& parse) {
    SCOPED_TRACE(c.what);
    const std::string file = "Data/some.collection";
    const Bytes bad = c.damage(good);
    try {
        parse(file, bad);
        ADD_FAILURE() << "accepted";
    } catch (const DataFileError& e) {
        const std::string message = e.what();
        // rfind from position 0 can only match at the start, so this checks for a prefix.
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    }
}

// The cases go from the outside in. Header checks see the raw bytes, then come the end mark and
// checksum, and through Resealed the index and content checks behind them.
TEST(GraphicFile, DamagedFilesAreRefused) {
    const std::vector<GraphicItem> items = PictureFixture();
    const Bytes good = SerializeGraphicFile(items);
    // The offset where the first picture's data begins; cuts and bit flips are aimed at pixel
    // bytes from here.
    const size_t pixels = FirstDataOffset(good);
    const size_t firstEntry = 16;

    // Some offsets worked out: 16 + 40 + 7 cuts seven bytes into the second index entry. Byte 8 is
    // the low byte of the count and byte 10 its third byte, so setting byte 10 to 1 adds at least
    // 65536 pictures. Setting firstEntry + 3 to 0x10 moves the first data offset to at least
    // 0x10000000. Byte 7 holds the format version, and firstEntry + 12 is the low byte of the
    // first name's length.
    const std::vector<DamagedCase> cases = {
        {"empty file", [](const Bytes&) { return Bytes{}; }, "wrong header"},
        {"only the magic", [](const Bytes& b) { return Truncated(b, 8); }, "wrong header"},
        {"sound magic", [](const Bytes& b) { Bytes x = b; x[4] = 'W'; return x; }, "wrong header"},
        {"not ours at all", [](const Bytes& b) { Bytes x = b; std::memcpy(x.data(), "\x89PNG\r\n\x1a\n", 8); return x; },
         "wrong header"},
        {"cut inside the count", [](const Bytes& b) { return Truncated(b, 10); }, "wrong header"},
        {"cut inside the index", [](const Bytes& b) { return Truncated(b, 16 + 40 + 7); }, "end mark"},
        {"cut inside the names", [pixels](const Bytes& b) { return Truncated(b, pixels - 5); }, "end mark"},
        {"cut inside the pixels", [pixels](const Bytes& b) { return Truncated(b, pixels + 7); }, "end mark"},
        {"last byte missing", [](const Bytes& b) { return Truncated(b, b.size() - 1); }, "end mark"},
        {"trailer missing", [](const Bytes& b) { return Truncated(b, b.size() - kTrailerSize); }, "end mark"},
        {"cut but resealed", [pixels](const Bytes& b) { return Resealed(b, [&](Bytes& x) { x.resize(pixels + 7); }); },
         "truncated"},
        {"one flipped pixel bit", [pixels](const Bytes& b) { Bytes x = b; x[pixels + 3] ^= 0x10; return x; },
         "checksum"},
        {"flipped checksum bit", [](const Bytes& b) { Bytes x = b; x.back() ^= 1; return x; }, "checksum"},
        {"bytes after the trailer", [](const Bytes& b) { Bytes x = b; x.push_back(0); return x; }, "end mark"},
        {"bytes after the last picture", [](const Bytes& b) { return Resealed(b, [](Bytes& x) { x.push_back(0); }); },
         "unexpected bytes"},
        {"count larger than the pictures",
         [](const Bytes& b) { return Resealed(b, [](Bytes& x) { x[8] += 1; }); }, "bad index"},
        {"count far larger than the file", [](const Bytes& b) { return Resealed(b, [](Bytes& x) { x[10] = 1; }); },
         "truncated"},
        {"pixels placed off the 16-byte grid",
         [=](const Bytes& b) { return Resealed(b, [=](Bytes& x) { x[firstEntry] += 2; }); }, "bad index"},
        {"pixels placed beyond the end",
         [=](const Bytes& b) { return Resealed(b, [=](Bytes& x) { x[firstEntry + 3] = 0x10; }); }, "truncated"},
        {"name placed elsewhere",
         [=](const Bytes& b) { return Resealed(b, [=](Bytes& x) { x[firstEntry + 8] += 1; }); }, "bad index"},
        {"older format version", [](const Bytes& b) { return Resealed(b, [](Bytes& x) { x[7] = 1; }); },
         "format version 1"},
        {"implausible count", [](const Bytes& b) { return Resealed(b, [](Bytes& x) { x[11] = 0x7f; }); },
         "implausible"},
        {"empty name", [=](const Bytes& b) { return Resealed(b, [=](Bytes& x) { x[firstEntry + 12] = 0; }); },
         "name length"},
        {"zero width",
         [](const Bytes&) {
             // This file is serialized normally, so it has a valid trailer and only the size check
             // can refuse it.
             std::vector<GraphicItem> v = PictureFixture();
             v[1].picture.width = 0;  // the pixels of item 1 then count as junk
             return SerializeGraphicFile(v);
         },
         "bad size"},
    };
    // The parsers' results are thrown away; only whether and how they throw matters.
    for (const auto& c : cases)
        ExpectRefused(c, good, [](const std::string& f, const Bytes& b) { ParseGraphicFile(f, b); });
}

// The refusal must show the stored single-byte name converted to UTF-8, inside the bad-size
// message for that picture.
TEST(GraphicFile, RefusalsNameThePictureInUtf8) {
    std::vector<GraphicItem> v = PictureFixture();
    v[1].name = "\xD4\xEE\xED";  // "Фон" in Windows-1251
    v[1].picture.width = 0;
    try {
        ParseGraphicFile("g.dxg", SerializeGraphicFile(v));
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_NE(std::string(e.what()).find("bad size of picture '\u0424\u043e\u043d'"), std::string::npos) << e.what();
    }
}

// Each grid breaks only item 0's pattern settings in a freshly serialized, properly sealed file,
// so the parser must refuse it for its pattern grid. The good bytes passed are empty because this
// damage ignores its input.
TEST(GraphicFile, BadPatternGridsAreRefused) {
    const struct {
        const char* what;
        int pw, ph, sw, sh;
    } grids[] = {
        {"pattern wider than the picture", 35, 8, 0, 0},
        {"pattern taller than the picture", 10, 9, 0, 0},
        {"negative pattern width", -1, 8, 0, 0},
        {"negative skip width", 10, 8, -2, 0},
        {"negative skip height", 10, 8, 0, -1},
    };
    for (const auto& g : grids) {
        std::vector<GraphicItem> items = PictureFixture();
        items[0].patternWidth = g.pw;
        items[0].patternHeight = g.ph;
        items[0].skipWidth = g.sw;
        items[0].skipHeight = g.sh;
        // items is captured by reference, and the lambda runs inside ExpectRefused within this
        // same iteration, while items still exists.
        const DamagedCase c{g.what, [&items](const Bytes&) { return SerializeGraphicFile(items); }, "pattern grid"};
        ExpectRefused(c, {}, [](const std::string& f, const Bytes& b) { ParseGraphicFile(f, b); });
    }
}

// withSettings returns a damage function that ignores its input and serializes the sound fixture
// with item 0 changed. The file is sealed properly, so only the settings check can refuse it.
TEST(WaveFile, DamagedFilesAreRefused) {
    const std::vector<WaveItem> items = SoundFixture();
    const Bytes good = SerializeWaveFile(items);
    const size_t firstSamples = FirstDataOffset(good);
    const auto withSettings = [](const std::function<void(WaveItem&)>& change) {
        return [change](const Bytes&) {
            std::vector<WaveItem> v = SoundFixture();
            change(v[0]);
            return SerializeWaveFile(v);
        };
    };

    // A cut at 20 bytes falls inside the header and one at 50 inside the index; the other cuts and
    // flips are aimed from the first sound's data offset. The three-channel case resizes the
    // samples to 300 * 3, so only the channel count is wrong. Each of the remaining settings cases
    // pushes one value out of its allowed range.
    const std::vector<DamagedCase> cases = {
        {"empty file", [](const Bytes&) { return Bytes{}; }, "wrong header"},
        {"picture magic", [](const Bytes& b) { Bytes x = b; x[4] = 'G'; return x; }, "wrong header"},
        {"cut inside the header", [](const Bytes& b) { return Truncated(b, 20); }, "wrong header"},
        {"cut inside the index", [](const Bytes& b) { return Truncated(b, 50); }, "end mark"},
        {"cut inside the samples", [=](const Bytes& b) { return Truncated(b, firstSamples + 11); }, "end mark"},
        {"cut but resealed", [=](const Bytes& b) { return Resealed(b, [&](Bytes& x) { x.resize(firstSamples + 11); }); },
         "truncated"},
        {"one flipped sample bit", [=](const Bytes& b) { Bytes x = b; x[firstSamples + 100] ^= 0x80; return x; },
         "checksum"},
        {"bytes after the last sound", [](const Bytes& b) { return Resealed(b, [](Bytes& x) { x.push_back(1); }); },
         "unexpected bytes"},
        {"three channels", withSettings([](WaveItem& w) { w.channels = 3; w.samples.resize(300 * 3); }), "bad settings"},
        {"no channels", withSettings([](WaveItem& w) { w.channels = 0; }), "bad settings"},
        {"sample rate too low", withSettings([](WaveItem& w) { w.sampleRate = 999; }), "bad settings"},
        {"pan out of range", withSettings([](WaveItem& w) { w.pan = 101; }), "bad settings"},
        {"volume out of range", withSettings([](WaveItem& w) { w.volume = -1; }), "bad settings"},
        {"no copies allowed", withSettings([](WaveItem& w) { w.maxCopies = 0; }), "bad settings"},
    };
    for (const auto& c : cases)
        ExpectRefused(c, good, [](const std::string& f, const Bytes& b) { ParseWaveFile(f, b); });
}

// --- Hostile files --------------------------------------------------------

void PutLe(Bytes& b, size_t at, uint64_t value, int size) {
    // Grows the buffer when needed, then writes value as size bytes, least significant first.
    if (b.size() < at + size) b.resize(at + size);
    for (int i = 0; i < size; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A sealed collection of one header and `count` index entries, each with the
// given little-endian fields at their offsets, and a one-letter name each.
Bytes Collection(const char* magic, uint32_t count, uint32_t entries,
                 const std::vector<std::tuple<size_t, uint64_t, int>>& fields) {
    // The file starts with the 8 magic bytes, the count at 8 and a zero at 12. Each entry is 40
    // bytes long, starting at 16, and writing its last byte first sizes the buffer before the
    // fields go in. count and entries may differ, which is how files that claim items they lack
    // are built.
    Bytes b(magic, magic + 8);
    PutLe(b, 8, count, 4);
    PutLe(b, 12, 0, 4);
    for (uint32_t e = 0; e < entries; ++e) {
        const size_t at = 16 + 40 * e;
        PutLe(b, at + 39, 0, 1);
        for (const auto& [offset, value, size] : fields) PutLe(b, at + offset, value, size);
    }
    // One name byte follows per entry, then padding to a multiple of 16. With one entry, 16 + 40 +
    // 1 = 57 pads to 64 and sealing makes 80 bytes. With no entries, the 16-byte header plus the
    // trailer makes 32.
    for (uint32_t e = 0; e < entries; ++e) b.push_back('x');
    b.resize((b.size() + 15) / 16 * 16);
    return Sealed(b);
}

// Runs `read` in a child process whose address space may grow by at most
// `headroom` bytes, so a reader that allocates before checking sizes against
// the file dies of bad_alloc. Returns what the child saw.
std::string ReadWithin(size_t headroom, const std::function<void()>& read) {
    // A pipe carries one word from the child back to the parent. The child measures its own
    // address space, caps it at that size plus headroom, runs read and reports how it ended.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // say writes the word and leaves through _exit, so the child reports only its first
        // outcome and never returns into the test runner's code.
        const auto say = [&](const char* what) {
            (void)!write(fds[1], what, std::strlen(what));
            _exit(0);
        };
        // VmSize in /proc/self/status is given in kB. The limit is that size in bytes plus
        // headroom, set as both the soft and the hard limit.
        size_t vmKb = 0;
        if (FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, "VmSize:", 7) == 0) vmKb = std::strtoul(line + 7, nullptr, 10);
            std::fclose(f);
        }
        const rlimit limit{vmKb * 1024 + headroom, vmKb * 1024 + headroom};
        // Without a limit the check would prove nothing, so the child reports "no limit" instead
        // of running read, and the test sees a word other than "refused".
        if (vmKb == 0 || setrlimit(RLIMIT_AS, &limit) != 0) say("no limit");
        try {
            read();
            say("accepted");
        } catch (const DataFileError&) {
            say("refused");
        } catch (const std::bad_alloc&) {
            say("out of memory");
        } catch (...) {
            say("other error");
        }
    }
    // Closing the write end here lets read return 0 if the child exits without writing, and that
    // result becomes "child died".
    close(fds[1]);
    char buf[64] = {};
    const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    // Reaps the child so it does not stay behind as a zombie process.
    waitpid(pid, &status, 0);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "child died";
}

// Each file is at most 96 bytes yet claims far more: 100000 items with no entries, an 8192 x 8192
// picture, or 44100 * 600 = 26460000 frames of stereo sound. With 16 << 20 = 16777216 bytes of
// headroom, a parser that allocates for the claim before comparing it with the file size gets
// bad_alloc instead of refusing the file.
TEST(CollectionFiles, TinyHostileFilesAreRefusedWithoutLargeAllocations) {
    const char* pictures = "GRDXG\x1a\x00\x02";
    const char* sounds = "GRDXW\x1a\x00\x02";
    // Index fields: 0 data offset (u64), 8 name offset, 12 name length; pictures: 16 width, 18 height;
    // sounds: 14 channels, 16 sample rate, 32 max copies, 36 frames.
    const struct {
        const char* what;
        Bytes bytes;
        bool sounds;
    } cases[] = {
        {"100000 pictures claimed, none there", Collection(pictures, 100000, 0, {}), false},
        {"100000 sounds claimed, none there", Collection(sounds, 100000, 0, {}), true},
        {"an 8192 x 8192 picture of no pixels",
         Collection(pictures, 1, 1, {{0, 64, 8}, {8, 56, 4}, {12, 1, 2}, {16, 8192, 2}, {18, 8192, 2}}), false},
        {"a ten-minute stereo sound of no samples",
         Collection(sounds, 1, 1,
                    {{0, 64, 8}, {8, 56, 4}, {12, 1, 2}, {14, 2, 1}, {16, 44100, 4}, {28, 100, 4}, {32, 1, 2},
                     {36, 44100 * 600, 4}}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LE(c.bytes.size(), 96u);
        const std::string seen = ReadWithin(16 << 20, [&] {
            if (c.sounds)
                ParseWaveFile("Data/Music.dxw", c.bytes);
            else
                ParseGraphicFile("Data/Graphic.dxg", c.bytes);
        });
        // Any other outcome fails the case: out of memory, a crash, or acceptance.
        EXPECT_EQ(seen, "refused");
    }
}

// For each length, flipping any single bit must change the checksum, and so must appending one
// zero byte.
TEST(CollectionFiles, ChecksumSeesEveryBitAndTheLength) {
    // Lengths around the 32-byte blocks the sums work in, tails included.
    for (const size_t size : {0, 1, 3, 4, 31, 32, 33, 63, 64, 65, 100}) {
        SCOPED_TRACE(size);
        Bytes data(size);
        // A varied byte pattern, so the flips are not tested against uniform data.
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
        const uint64_t sum = BodyChecksum(data.data(), data.size());
        for (size_t bit = 0; bit < size * 8; ++bit) {
            // The bit is restored after each check, so every flip starts from the same data.
            data[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
            ASSERT_NE(BodyChecksum(data.data(), data.size()), sum) << "bit " << bit;
            data[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        }
        Bytes longer = data;
        longer.push_back(0);  // a zero byte more: the tail padding alone would not show it
        EXPECT_NE(BodyChecksum(longer.data(), longer.size()), sum);
    }
}

// Every item's data offset, read from its index entry at 16 + 40 * i, must be a multiple of 16,
// and so must each file's total length.
TEST(CollectionFiles, EveryItemsDataStartsOn16Bytes) {
    const Bytes pictures = SerializeGraphicFile(PictureFixture());
    const Bytes sounds = SerializeWaveFile(SoundFixture());
    for (const Bytes* file : {&pictures, &sounds}) {
        uint32_t count;
        std::memcpy(&count, file->data() + 8, 4);
        for (uint32_t i = 0; i < count; ++i) {
            uint64_t at;
            std::memcpy(&at, file->data() + 16 + 40 * i, 8);
            EXPECT_EQ(at % 16, 0u) << "item " << i;
        }
        EXPECT_EQ(file->size() % 16, 0u);
    }
    // Read in place, the pixels are ready for 16-bit (and vector) loads.
    for (const GraphicView& v : ViewGraphicFile("Graphic.dxg", pictures))
        EXPECT_EQ(reinterpret_cast<uintptr_t>(v.picture.pixels) % 16, 0u) << v.name;
}

}  // namespace
}  // namespace grostan
