// The music library over libxmp: small modules written by the test, rendered
// offline through a mixer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "test_support.h"
#include "libs/FMOD.h"
#include "platform/audio/mixer.h"
#include "platform/system/game_folders.h"
#include "platform/text/text.h"
#include "tiny_xm.h"

namespace grostan {
namespace {

// 441 frames at 44100 Hz.
constexpr int kBlock = 441;  // 10 ms

class AudioMusic : public ::testing::Test {
protected:
    // Songs render through mixer_ only while it is attached. TearDown detaches it again before
    // mixer_ is destroyed.
    void SetUp() override { FMOD::AttachMixer(&mixer_); }
    void TearDown() override { FMOD::AttachMixer(nullptr); }
    std::string Path(const char* file) const { return (dir_ / file).string(); }

    // Renders one block; returns its loudest value once what came before has
    // left the limiter's look-ahead.
    int RenderBlock() {
        std::vector<int16_t> out(kBlock * 2);
        mixer_.Render(out.data(), kBlock);
        int peak = 0;
        for (size_t i = static_cast<size_t>(mixer_.LatencyFrames()) * 2; i < out.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(out[i])));
        return peak;
    }

    test::TempFolder folder_;
    const std::filesystem::path& dir_ = folder_.Path();
    Mixer mixer_;
};

TEST_F(AudioMusic, OrderMovesOnWhilePlayingAndIsZeroAgainAfterTheWrap) {
    // 3 orders of 80 ms make a 240 ms song. 40 blocks of 10 ms reach 400 ms: orders 0, 1, 2, then
    // a wrap to 0, and 1 from 320 ms.
    tiny_xm::WriteModule(Path("song.xm"), {.orders = 3, .rows = 4, .speed = 1, .bpm = 125});  // 80 ms per order
    const FMOD::SongHandle song = FMOD::SongLoadFromFile(Path("song.xm").c_str());
    // A handle of 0 means the load failed.
    ASSERT_NE(song, 0u);
    EXPECT_EQ(RenderBlock(), 0) << "heard before SongPlay";

    FMOD::SongPlay(song);
    // Only a change of order is recorded, so the 8 blocks within one order count once.
    std::vector<int> orders;  // the distinct positions in the order they were seen
    int loudest = 0;
    for (int block = 0; block < 40; ++block) {
        loudest = std::max(loudest, RenderBlock());
        const int order = FMOD::SongGetOrder(song);
        if (orders.empty() || orders.back() != order) orders.push_back(order);
    }
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_GT(loudest, 1000);

    // Calling SongPlay on the song that is playing restarts it at order 0.
    FMOD::SongPlay(song);  // from the start again
    EXPECT_EQ(FMOD::SongGetOrder(song), 0);
    RenderBlock();
    EXPECT_EQ(FMOD::SongGetOrder(song), 0);

    // After SongFree, nothing sounds, and asking for the freed handle's order gives 0.
    FMOD::SongFree(song);
    EXPECT_EQ(RenderBlock(), 0);
    EXPECT_EQ(FMOD::SongGetOrder(song), 0);
}

TEST_F(AudioMusic, MissingOrBrokenFilesGiveNoSong) {
    std::vector<uint8_t> cut = tiny_xm::Module();
    cut.resize(100);
    {
        // The streams are temporaries, so each file is written and closed before the loads below.
        std::ofstream(Path("cut.xm"), std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 100);
        std::ofstream(Path("text.xm")) << "not a module at all";
    }
    for (const char* file : {"missing.xm", "cut.xm", "text.xm"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(FMOD::SongLoadFromFile(Path(file).c_str()), 0u);
    }
    // A null path gives 0. Calls with handle 0 play nothing and report order 0.
    EXPECT_EQ(FMOD::SongLoadFromFile(nullptr), 0u);
    FMOD::SongPlay(0);
    EXPECT_EQ(FMOD::SongGetOrder(0), 0);
    FMOD::SongFree(0);
    EXPECT_EQ(RenderBlock(), 0);
}

// Unpacked under "C:\Users\Иван\Downloads" or installed into "C:\Игры": the
// data folder's name has letters outside ASCII (and, on a Russian Windows,
// outside nothing the ANSI code page could spell wrongly) and spaces.
TEST_F(AudioMusic, TracksLoadFromADataFolderWithCyrillicLettersAndSpaces) {
    // Both folder names hold non-ASCII letters and a space, written as UTF-8 literals.
    const std::filesystem::path data = dir_ / u8"Мои игры" / u8"Гростан ёж";
    std::filesystem::create_directories(data / "Music");
    const std::vector<uint8_t> module = tiny_xm::Module();
    std::ofstream(data / "Music/1.xm", std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
    SetDataFolder(data);
    // Clears the data folder on every way out of the test, including an ASSERT returning early.
    struct Reset {
        ~Reset() { SetDataFolder({}); }
    } reset;

    // DataFile builds the path under the data folder set above.
    const FMOD::SongHandle song = FMOD::SongLoadFromFile(DataFile("Music/1.xm").c_str());
    ASSERT_NE(song, 0u) << DataFile("Music/1.xm");
    FMOD::SongPlay(song);
    int loudest = 0;
    for (int block = 0; block < 10; ++block) loudest = std::max(loudest, RenderBlock());
    EXPECT_GT(loudest, 1000);
    FMOD::SongFree(song);
}

TEST_F(AudioMusic, ANewSongReplacesTheOneHeard) {
    tiny_xm::WriteModule(Path("song.xm"));
    const FMOD::SongHandle first = FMOD::SongLoadFromFile(Path("song.xm").c_str());
    // Loading the same file twice gives two separate handles.
    const FMOD::SongHandle second = FMOD::SongLoadFromFile(Path("song.xm").c_str());
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    FMOD::SongPlay(first);
    for (int i = 0; i < 10; ++i) RenderBlock();
    EXPECT_EQ(FMOD::SongGetOrder(first), 1);

    // Playing the second song replaces the first, which stops advancing.
    FMOD::SongPlay(second);
    for (int i = 0; i < 5; ++i) RenderBlock();
    EXPECT_EQ(FMOD::SongGetOrder(first), 1) << "no longer rendered";
    EXPECT_EQ(FMOD::SongGetOrder(second), 0);

    FMOD::SongFree(first);  // not the one heard: the music goes on
    EXPECT_GT(RenderBlock(), 0);
    FMOD::SongFree(second);
    EXPECT_EQ(RenderBlock(), 0);
}

// Without a mixer, a song loads and accepts SongPlay but is neither heard nor advanced.
TEST_F(AudioMusic, WithoutAMixerASongLoadsButStaysPut) {
    FMOD::AttachMixer(nullptr);
    tiny_xm::WriteModule(Path("song.xm"));
    const FMOD::SongHandle song = FMOD::SongLoadFromFile(Path("song.xm").c_str());
    ASSERT_NE(song, 0u);
    FMOD::SongPlay(song);
    EXPECT_EQ(RenderBlock(), 0);
    EXPECT_EQ(FMOD::SongGetOrder(song), 0);

    FMOD::AttachMixer(&mixer_);  // attaching later makes the playing song heard
    EXPECT_GT(RenderBlock(), 0);
    FMOD::SongFree(song);
}

TEST_F(AudioMusic, GameThreadCallsWhileTheAudioThreadRenders) {
    // With 2 orders of 2 rows at speed 1 and 255 bpm, the song wraps quickly while the game thread
    // polls it.
    tiny_xm::WriteModule(Path("song.xm"), {.orders = 2, .rows = 2, .speed = 1, .bpm = 255});
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<int16_t> block(512 * 2);
        while (!done) {
            mixer_.Render(block.data(), 512);
            ++blocks;
        }
    });
    // At least 15 rounds, and until 50 blocks have been rendered, so loading, playing and freeing
    // overlap with rendering.
    for (int i = 0; i < 15 || blocks < 50; ++i) {
        const FMOD::SongHandle song = FMOD::SongLoadFromFile(Path("song.xm").c_str());
        ASSERT_NE(song, 0u);
        FMOD::SongPlay(song);
        // The song has only orders 0 and 1, so a larger order would mean a torn read.
        for (int poll = 0; poll < 50; ++poll) EXPECT_LE(FMOD::SongGetOrder(song), 1);
        FMOD::SongPlay(song);
        FMOD::SongFree(song);
    }
    done = true;
    audio.join();
}

}  // namespace
}  // namespace grostan
