// The mixer and the sound collection, driven offline: samples are rendered
// into a buffer and the voices that sound are read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/data_file.h"
#include "platform/mixer.h"
#include "platform/wave_file.h"
#include "platform/wave_list.h"

namespace grostan {
namespace {

// A mono wave holding one constant value, so the mix shows how many copies sound.
std::shared_ptr<const WaveItem> Level(int16_t value, int frames, bool looping = false, int maxCopies = 4) {
    auto w = std::make_shared<WaveItem>();
    w->name = "level";
    w->samples.assign(static_cast<size_t>(frames), value);
    w->looping = looping;
    w->maxCopies = maxCopies;
    return w;
}

// Renders `frames` frames and returns the last frame's left and right values.
std::pair<int, int> RenderLast(Mixer& mixer, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    mixer.Render(out.data(), frames);
    return {out[out.size() - 2], out[out.size() - 1]};
}

TEST(AudioMixer, CopiesOverlapUpToTheLimitThenTheOldestRestarts) {
    Mixer mixer;
    const auto wave = Level(1000, 44100, false, 2);

    mixer.Play(wave);
    RenderLast(mixer, 300);
    mixer.Play(wave);
    EXPECT_EQ(RenderLast(mixer, 100), std::make_pair(2000, 2000));
    EXPECT_EQ(mixer.CopyPositions(wave.get()), (std::vector<int64_t>{400, 100}));

    mixer.Play(wave);  // at the limit: the copy at 400 starts over, no third copy
    EXPECT_EQ(mixer.CopyPositions(wave.get()), (std::vector<int64_t>{100, 0}));
    EXPECT_EQ(RenderLast(mixer, 50), std::make_pair(2000, 2000));
}

TEST(AudioMixer, LoopingWaveRestartsAndNeverSoundsTwice) {
    Mixer mixer;
    const auto wave = Level(1000, 200, true, 4);

    mixer.Play(wave);
    RenderLast(mixer, 450);  // past its end twice: it loops
    EXPECT_EQ(mixer.CopyPositions(wave.get()), (std::vector<int64_t>{50}));

    mixer.Play(wave);
    mixer.Play(wave);
    EXPECT_EQ(mixer.CopyPositions(wave.get()), (std::vector<int64_t>{0}));
    EXPECT_EQ(RenderLast(mixer, 10), std::make_pair(1000, 1000));
}

TEST(AudioMixer, OneShotFallsSilentAtItsEndAndStopSilencesEveryCopy) {
    Mixer mixer;
    const auto shortWave = Level(500, 100);
    const auto longWave = Level(700, 10000);

    mixer.Play(shortWave);
    mixer.Play(longWave);
    mixer.Play(longWave);
    EXPECT_EQ(RenderLast(mixer, 150), std::make_pair(1400, 1400));
    EXPECT_EQ(mixer.Sounding(shortWave.get()), 0);

    mixer.Stop(longWave.get());
    EXPECT_EQ(mixer.Sounding(longWave.get()), 0);
    EXPECT_EQ(RenderLast(mixer, 10), std::make_pair(0, 0));

    mixer.Play(shortWave);
    mixer.Play(longWave);
    mixer.StopAll();
    EXPECT_EQ(RenderLast(mixer, 10), std::make_pair(0, 0));
}

TEST(AudioMixer, SettingsShapeTheVoice) {
    struct Case {
        const char* what;
        int pan, volume, channels, frequency;
        int left, right;
        int64_t positionAfter100;
    };
    const Case cases[] = {
        {"centre, full", 0, 100, 1, 0, 1000, 1000, 100},
        {"hard left", -100, 100, 1, 0, 1000, 0, 100},
        {"half right, half volume", 50, 50, 1, 0, 250, 500, 100},
        {"stereo keeps its sides", 0, 100, 2, 0, 1000, -1000, 100},
        {"played at half its rate", 0, 100, 1, 22050, 1000, 1000, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = std::make_shared<WaveItem>();
        w->channels = c.channels;
        for (int i = 0; i < 1000; ++i) {
            w->samples.push_back(1000);
            if (c.channels == 2) w->samples.push_back(-1000);
        }
        w->pan = c.pan;
        w->volume = c.volume;
        w->frequency = c.frequency;
        Mixer mixer;
        mixer.Play(w);
        EXPECT_EQ(RenderLast(mixer, 100), std::make_pair(c.left, c.right));
        EXPECT_EQ(mixer.CopyPositions(w.get()), std::vector<int64_t>{c.positionAfter100});
    }
}

TEST(AudioMixer, LoudMixClipsInsteadOfWrapping) {
    Mixer mixer;
    const auto wave = Level(30000, 1000, false, 8);
    for (int i = 0; i < 3; ++i) mixer.Play(wave);
    EXPECT_EQ(RenderLast(mixer, 10), std::make_pair(32767, 32767));
}

TEST(AudioMixer, GameThreadAndAudioThreadShareTheMixer) {
    Mixer mixer;
    const auto a = Level(100, 3000, false, 3);
    const auto b = Level(100, 500, true);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<int16_t> block(512 * 2);
        while (!done) {
            mixer.Render(block.data(), 512);
            ++blocks;
        }
    });
    for (int i = 0; i < 2000 || blocks < 50; ++i) {
        mixer.Play(i % 3 ? a : b);
        if (i % 7 == 0) mixer.Stop(a.get());
        if (i % 50 == 0) mixer.StopAll();
        EXPECT_LE(mixer.Sounding(a.get()), 3);
        EXPECT_LE(mixer.Sounding(b.get()), 1);
    }
    done = true;
    audio.join();
}

// The sound collection over the mixer.
class AudioWaveList : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("grostan_wave_list_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& file, const std::vector<WaveItem>& items) {
        const auto path = (dir_ / file).string();
        WriteWaveFile(path, items);
        return path;
    }
    static WaveItem Named(const std::string& name, bool looping = false) {
        WaveItem w;
        w.name = name;
        w.samples.assign(4000, 1000);
        w.looping = looping;
        return w;
    }

    std::filesystem::path dir_;
    TDXSound sound_;
    TDXWaveList list_{sound_};
};

TEST_F(AudioWaveList, FindIgnoresLetterCaseAndNamesWhatIsMissing) {
    list_.LoadFromFile(Write("a.dxw", {Named("Level"), Named("\xC2\xE7\xF0\xFB\xE2"), Named("tank_move", true)}));
    ASSERT_EQ(list_.Count(), 3);
    EXPECT_EQ(&list_.Find("level"), &list_.Item(0));
    EXPECT_EQ(&list_.Find("LEVEL"), &list_.Item(0));
    EXPECT_EQ(&list_.Find("\xE2\xC7\xD0\xDB\xC2"), &list_.Item(1));  // Cyrillic in Windows-1251
    EXPECT_TRUE(list_.Find("Tank_Move").Looping());
    try {
        list_.Find("levels");
        FAIL() << "no error for a missing sound";
    } catch (const WaveNotFound& e) {
        EXPECT_STREQ(e.what(), "Wave 'levels' not found");
    }
}

TEST_F(AudioWaveList, ItemsPlayThroughTheSoundsMixer) {
    list_.LoadFromFile(Write("a.dxw", {Named("shot"), Named("engine", true)}));
    auto& shot = list_.Find("shot");
    auto& engine = list_.Find("engine");
    shot.Play();
    shot.Play();
    engine.Play();
    engine.Play();
    EXPECT_EQ(shot.Sounding(), 2);
    EXPECT_EQ(engine.Sounding(), 1);
    EXPECT_EQ(RenderLast(sound_.GetMixer(), 10), std::make_pair(3000, 3000));
    shot.Stop();
    EXPECT_EQ(RenderLast(sound_.GetMixer(), 10), std::make_pair(1000, 1000));
}

TEST_F(AudioWaveList, ReloadStopsTheOldEffectsAndBadFilesKeepTheList) {
    list_.LoadFromFile(Write("a.dxw", {Named("shot"), Named("engine", true)}));
    list_.Find("shot").Play();
    list_.Find("engine").Play();

    const auto good = Write("b.dxw", {Named("shot")});
    auto corrupt = ReadWholeFile(good);
    corrupt[corrupt.size() / 2] ^= 0x5a;
    WriteWholeFile((dir_ / "corrupt.dxw").string(), corrupt);
    auto truncated = ReadWholeFile(good);
    truncated.resize(truncated.size() - 20);
    WriteWholeFile((dir_ / "truncated.dxw").string(), truncated);

    for (const char* bad : {"missing.dxw", "corrupt.dxw", "truncated.dxw"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(list_.LoadFromFile((dir_ / bad).string()), DataFileError);
        EXPECT_EQ(list_.Count(), 2);
    }
    EXPECT_EQ(RenderLast(sound_.GetMixer(), 10), std::make_pair(2000, 2000));

    list_.LoadFromFile(good);
    EXPECT_EQ(list_.Count(), 1);
    EXPECT_EQ(RenderLast(sound_.GetMixer(), 10), std::make_pair(0, 0));
}

}  // namespace
}  // namespace grostan
