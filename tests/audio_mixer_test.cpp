// The mixer and the sound collection, driven offline: samples are rendered
// into a buffer and the voices that sound are read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "test_support.h"
#include "platform/formats/data_file.h"
#include "platform/audio/mixer.h"
#include "platform/formats/wave_file.h"
#include "platform/dx/wave_list.h"

namespace grostan {
namespace {

// A mono wave holding one constant value, so the mix shows how many copies sound.
std::shared_ptr<const WaveItem> Level(int16_t value, int frames, bool looping = false, int maxCopies = 4) {
    // The frame count is the number of mono samples. Each one holds `value`, so N copies sounding
    // together mix to N·value.
    auto w = std::make_shared<WaveItem>();
    w->name = "level";
    w->samples.assign(static_cast<size_t>(frames), value);
    w->looping = looping;
    w->maxCopies = maxCopies;
    return w;
}

// Renders `frames` frames and returns the last frame's left and right values.
std::pair<int, int> RenderLast(Mixer& mixer, int frames) {
    // Filled with 12345 beforehand, so a sample that Render did not write would show.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    mixer.Render(out.data(), frames);
    // The last interleaved pair, left first and then right.
    return {out[out.size() - 2], out[out.size() - 1]};
}

// The same, rendering on until what was mixed at the end of `frames` has
// passed the limiter's look-ahead and left the mixer.
std::pair<int, int> Settled(Mixer& mixer, int frames) { return RenderLast(mixer, frames + mixer.LatencyFrames()); }

// A quiet source value as the listener gets it: through the master gain only.
int Heard(int value) { return static_cast<int>(std::lrint(value * Mixer::kMasterGain)); }
// Applies the master gain to each side separately.
std::pair<int, int> Heard(int left, int right) { return {Heard(left), Heard(right)}; }

TEST(AudioMixer, CopiesOverlapUpToTheLimitThenTheOldestRestarts) {
    Mixer mixer;
    // maxCopies is 2, so a third Play has to reuse a copy.
    const auto wave = Level(1000, 44100, false, 2);

    mixer.Play(wave);
    // Moves the first copy to frame 300.
    RenderLast(mixer, 300);
    mixer.Play(wave);
    EXPECT_EQ(RenderLast(mixer, 100), Heard(2000, 2000));
    // Positions are in source frames: the first copy is at 300 + 100 and the second at 100.
    EXPECT_EQ(mixer.CopyPositions(wave.get()), (std::vector<int64_t>{400, 100}));

    mixer.Play(wave);  // at the limit: the copy at 400 starts over, no third copy
    // The restarted copy now comes last in the list, after the copy that kept going.
    EXPECT_EQ(mixer.CopyPositions(wave.get()), (std::vector<int64_t>{100, 0}));
    EXPECT_EQ(RenderLast(mixer, 50), Heard(2000, 2000));
}

// A looping wave keeps one copy even with maxCopies 4: each further Play restarts that copy
// instead of adding one.
TEST(AudioMixer, LoopingWaveRestartsAndNeverSoundsTwice) {
    Mixer mixer;
    const auto wave = Level(1000, 200, true, 4);

    mixer.Play(wave);
    RenderLast(mixer, 450);  // past its end twice: it loops
    // 450 frames into a 200-frame loop is 450 mod 200 = 50.
    EXPECT_EQ(mixer.CopyPositions(wave.get()), (std::vector<int64_t>{50}));

    mixer.Play(wave);
    mixer.Play(wave);
    // Two more Play calls still leave a single copy, back at 0.
    EXPECT_EQ(mixer.CopyPositions(wave.get()), (std::vector<int64_t>{0}));
    // A single copy sounds, not three.
    EXPECT_EQ(RenderLast(mixer, 10), Heard(1000, 1000));
}

TEST(AudioMixer, OneShotFallsSilentAtItsEndAndStopSilencesEveryCopy) {
    Mixer mixer;
    const auto shortWave = Level(500, 100);
    const auto longWave = Level(700, 10000);

    mixer.Play(shortWave);
    mixer.Play(longWave);
    mixer.Play(longWave);
    // After 150 frames plus the look-ahead, the 100-frame short wave is over. Only the two long
    // copies remain: 2 × 700 = 1400.
    EXPECT_EQ(Settled(mixer, 150), Heard(1400, 1400));
    EXPECT_EQ(mixer.Sounding(shortWave.get()), 0);

    // Stops every copy of this wave. Other waves are not affected.
    mixer.Stop(longWave.get());
    EXPECT_EQ(mixer.Sounding(longWave.get()), 0);
    EXPECT_EQ(Settled(mixer, 10), std::make_pair(0, 0));

    mixer.Play(shortWave);
    mixer.Play(longWave);
    // StopAll silences waves that were started just before it, even though nothing was rendered in
    // between.
    mixer.StopAll();
    EXPECT_EQ(Settled(mixer, 10), std::make_pair(0, 0));
}

// pan runs from -100 (left) to 100 (right) and volume is a percentage. A frequency of 0 plays at
// the mixer's rate. left and right are the expected values before the master gain. In the third
// case, volume 50 takes 1000 to 500 on both sides, and pan 50 halves the left side again, to 250.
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
        // Stereo samples are interleaved: left 1000, then right -1000.
        for (int i = 0; i < 1000; ++i) {
            w->samples.push_back(1000);
            if (c.channels == 2) w->samples.push_back(-1000);
        }
        w->pan = c.pan;
        w->volume = c.volume;
        w->frequency = c.frequency;
        Mixer mixer;
        mixer.Play(w);
        EXPECT_EQ(RenderLast(mixer, 100), Heard(c.left, c.right));
        // At 22050 Hz, 100 output frames use only 50 source frames.
        EXPECT_EQ(mixer.CopyPositions(w.get()), std::vector<int64_t>{c.positionAfter100});
    }
}

// Three copies of 30000 sum to 90000. That is far past the 16-bit range, so the test shows whether
// the result is limited, clamped or wrapped.
TEST(AudioMixer, LoudMixIsLimitedInsteadOfClampedOrWrapped) {
    Mixer mixer;
    const auto wave = Level(30000, 1000, false, 8);
    for (int i = 0; i < 3; ++i) mixer.Play(wave);
    const auto [left, right] = Settled(mixer, 500);
    // kCeilingDbfs converted to a 16-bit sample value.
    const int ceiling = static_cast<int>(std::lrint(32767 * std::pow(10.0, Mixer::kCeilingDbfs / 20.0)));
    EXPECT_LE(left, ceiling);
    // Within 50 of the ceiling, so the limiter does not pull the level far under it.
    EXPECT_GE(left, ceiling - 50) << "held at the ceiling, not crushed";
    EXPECT_EQ(right, left);
    // No output sample had to be clamped, so the limiter alone kept the mix in range.
    EXPECT_EQ(mixer.ClampedSamples(), 0u);
}

// A full-scale sine at `hz`, `seconds` long.
std::shared_ptr<const WaveItem> Sine(double hz, double seconds, int pan = 0, bool looping = false) {
    auto w = std::make_shared<WaveItem>();
    w->name = "sine";
    w->pan = pan;
    w->looping = looping;
    w->maxCopies = 8;
    // The length in frames at the mixer's own rate.
    const int frames = static_cast<int>(seconds * Mixer::kSampleRate);
    for (int i = 0; i < frames; ++i)
        w->samples.push_back(static_cast<int16_t>(std::lrint(32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / Mixer::kSampleRate))));
    return w;
}

// Seeded noise at full scale dying away over `seconds`: an explosion's shape.
std::shared_ptr<const WaveItem> Blast(uint32_t seed, double seconds) {
    auto w = std::make_shared<WaveItem>();
    w->name = "blast";
    w->maxCopies = 8;
    const int frames = static_cast<int>(seconds * Mixer::kSampleRate);
    for (int i = 0; i < frames; ++i) {
        // The same linear congruential step as in the limiter test, so each seed gives a fixed
        // waveform.
        seed = seed * 1664525u + 1013904223u;
        // seed >> 16 is 0 to 65535; dividing by 32768 and subtracting 1 gives -1 up to just under
        // 1.
        const double noise = static_cast<double>(seed >> 16) / 32768.0 - 1.0;
        w->samples.push_back(static_cast<int16_t>(std::lrint(32767.0 * noise * std::exp(-3.0 * i / frames))));
    }
    return w;
}

// Music as loud as a track can be: a full-scale chord in both channels.
class LoudMusic : public MusicStream {
public:
    // Two sines at half amplitude each, so their peak sum is at most full scale. at_ counts frames
    // across calls, so the chord continues without a break from one block to the next.
    void RenderMusic(int16_t* stereo, int frames) override {
        for (int i = 0; i < frames; ++i, ++at_) {
            const double t = static_cast<double>(at_) / Mixer::kSampleRate;
            const double v = 0.5 * std::sin(2 * std::numbers::pi * 110 * t) + 0.5 * std::sin(2 * std::numbers::pi * 165 * t);
            stereo[2 * i] = stereo[2 * i + 1] = static_cast<int16_t>(std::lrint(32767.0 * v));
        }
    }

private:
    int64_t at_ = 0;
};

TEST(AudioMixer, MixesStayUnderFullScaleWithNoClampedSample) {
    struct Case {
        const char* what;
        // `keep` holds every wave a case starts until that case ends.
        std::function<void(Mixer&, std::vector<std::shared_ptr<const WaveItem>>&)> start;
    };
    LoudMusic music;
    const Case cases[] = {
        {"one voice at full scale", [](Mixer& m, auto& keep) { keep.push_back(Sine(440, 1.0)); m.Play(keep.back()); }},
        {"16 voices at full scale, several in phase",
         [](Mixer& m, auto& keep) {
             for (int i = 0; i < 16; ++i) {
                 // The first six voices are all 220 Hz and start in phase, so their peaks add. The
                 // rest are spread from 322 Hz upward. (i·40) mod 201 - 100 spreads the pan: i=0
                 // gives -100, i=5 gives 100, i=6 gives -61.
                 keep.push_back(Sine(i < 6 ? 220.0 : 100.0 + 37.0 * i, 1.0, (i * 40) % 201 - 100));
                 m.Play(keep.back());
             }
         }},
        {"music plus explosions",
         [&music](Mixer& m, auto& keep) {
             m.SetMusic(&music);
             for (uint32_t seed = 1; seed <= 4; ++seed) {
                 keep.push_back(Blast(seed, 0.8));
                 m.Play(keep.back());
             }
         }},
    };
    // -0.3 dBFS in 16-bit units: 32768 × 10^(-0.015) ≈ 31655.
    const int mostAllowed = static_cast<int>(32768 * std::pow(10.0, -0.3 / 20.0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        std::vector<std::shared_ptr<const WaveItem>> waves;
        c.start(mixer, waves);
        int peak = 0;
        std::vector<int16_t> block(512 * 2);
        // 87 blocks of 512 frames, just over one second of output.
        for (int done = 0; done < Mixer::kSampleRate; done += 512) {
            mixer.Render(block.data(), 512);
            for (const int16_t v : block) peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_EQ(mixer.ClampedSamples(), 0u);
        EXPECT_LE(peak, mostAllowed);
        // At least a quarter of full scale, so a limiter that only turned everything down would
        // fail.
        EXPECT_GE(peak, 32768 / 4) << "loud input must stay loud";
        // Detaches the music before the case's mixer goes away.
        mixer.SetMusic(nullptr);
    }
}

TEST(AudioMixer, LimiterLeavesAQuietSignalUntouched) {
    // A quiet voice is only delayed and scaled by the master gain, exactly;
    // after a loud burst has passed it is untouched again.
    const auto quiet = [] {
        auto w = std::make_shared<WaveItem>();
        for (int i = 0; i < 3 * Mixer::kSampleRate; ++i)
            w->samples.push_back(static_cast<int16_t>(std::lrint(3000.0 * std::sin(0.05 * i) * std::sin(0.0007 * i))));
        return w;
    }();
    // Renders `frames` frames starting at mix time `from`. It counts every frame from `skipped` on
    // whose left or right value differs from the delayed source sample times the master gain.
    const auto check = [&](Mixer& mixer, int from, int frames, int skipped) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        mixer.Render(out.data(), frames);
        int wrong = 0;
        for (int i = skipped; i < frames; ++i) {
            // The output lags the source by LatencyFrames frames.
            const int source = from + i - mixer.LatencyFrames();
            // Rounded the same way Heard rounds, so an exact match is required.
            const int expected = static_cast<int>(std::lrint(static_cast<float>(quiet->samples[static_cast<size_t>(source)]) * Mixer::kMasterGain));
            wrong += out[2 * static_cast<size_t>(i)] != expected || out[2 * static_cast<size_t>(i) + 1] != expected;
        }
        return wrong;
    };

    Mixer alone;
    alone.Play(quiet);
    // Skips the first LatencyFrames frames, which come out before the voice has reached the
    // output.
    EXPECT_EQ(check(alone, 0, Mixer::kSampleRate / 2, alone.LatencyFrames()), 0);

    Mixer afterBurst;
    afterBurst.Play(quiet);
    // Four copies of 32000 sum to 128000, about four times full scale, for 0.1 s.
    const auto burst = Level(32000, Mixer::kSampleRate / 10, false, 8);
    for (int i = 0; i < 4; ++i) afterBurst.Play(burst);
    std::vector<int16_t> out(static_cast<size_t>(Mixer::kSampleRate) * 3 / 2 * 2);
    afterBurst.Render(out.data(), Mixer::kSampleRate * 3 / 2);  // the burst and the release after it
    // Checks 1.5 s to 1.75 s, which stays inside the 3 s quiet wave.
    EXPECT_EQ(check(afterBurst, Mixer::kSampleRate * 3 / 2, Mixer::kSampleRate / 4, 0), 0);
}

TEST(AudioMixer, GameThreadAndAudioThreadShareTheMixer) {
    Mixer mixer;
    // `a` allows at most 3 copies. `b` loops, so it sounds at most once.
    const auto a = Level(100, 3000, false, 3);
    const auto b = Level(100, 500, true);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    // Renders blocks until `done` is set, standing in for the device callback.
    std::thread audio([&] {
        std::vector<int16_t> block(512 * 2);
        while (!done) {
            mixer.Render(block.data(), 512);
            ++blocks;
        }
    });
    // Keeps going for at least 2000 rounds and until the audio thread has rendered 50 blocks, so
    // the two threads overlap.
    for (int i = 0; i < 2000 || blocks < 50; ++i) {
        // Two rounds in three play `a` and the third plays `b`. A Stop every 7 rounds and a
        // StopAll every 50 rounds mix removals in with the plays.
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
    // Writes `items` as a wave file inside the temporary folder and returns its path.
    std::string Write(const std::string& file, const std::vector<WaveItem>& items) {
        const auto path = (dir_ / file).string();
        WriteWaveFile(path, items);
        return path;
    }
    // 4000 frames at 1000, so every copy of a named sound adds 1000 to the mix.
    static WaveItem Named(const std::string& name, bool looping = false) {
        WaveItem w;
        w.name = name;
        w.samples.assign(4000, 1000);
        w.looping = looping;
        return w;
    }

    // folder_ must be declared before dir_, which refers to it, and sound_ before list_, which is
    // built on it.
    test::TempFolder folder_;
    const std::filesystem::path& dir_ = folder_.Path();
    TDXSound sound_;
    TDXWaveList list_{sound_};
};

TEST_F(AudioWaveList, FindIgnoresLetterCaseAndNamesWhatIsMissing) {
    // The second name is later found by a spelling in a different letter case.
    list_.LoadFromFile(Write("a.dxw", {Named("Level"), Named("\xC2\xE7\xF0\xFB\xE2"), Named("tank_move", true)}));
    ASSERT_EQ(list_.Count(), 3);
    EXPECT_EQ(&list_.Find("level"), &list_.Item(0));
    EXPECT_EQ(&list_.Find("LEVEL"), &list_.Item(0));
    EXPECT_EQ(&list_.Find("\xE2\xC7\xD0\xDB\xC2"), &list_.Item(1));  // Cyrillic in Windows-1251
    EXPECT_TRUE(list_.Find("Tank_Move").Looping());
    try {
        // An unknown name throws WaveNotFound, whose message quotes the name.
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
    // Two shots give two copies. engine loops, so its second Play restarts the one copy: 2 × 1000
    // + 1000 = 3000.
    shot.Play();
    shot.Play();
    engine.Play();
    engine.Play();
    EXPECT_EQ(shot.Sounding(), 2);
    EXPECT_EQ(engine.Sounding(), 1);
    EXPECT_EQ(Settled(sound_.GetMixer(), 10), Heard(3000, 3000));
    // Stopping the shot leaves only the engine at 1000.
    shot.Stop();
    EXPECT_EQ(Settled(sound_.GetMixer(), 10), Heard(1000, 1000));
}

TEST_F(AudioWaveList, ReloadStopsTheOldEffectsAndBadFilesKeepTheList) {
    list_.LoadFromFile(Write("a.dxw", {Named("shot"), Named("engine", true)}));
    list_.Find("shot").Play();
    list_.Find("engine").Play();

    const auto good = Write("b.dxw", {Named("shot")});
    // One byte in the middle is flipped with XOR 0x5a. The truncated copy loses its last 20 bytes.
    auto corrupt = ReadWholeFile(good);
    corrupt[corrupt.size() / 2] ^= 0x5a;
    WriteWholeFile((dir_ / "corrupt.dxw").string(), corrupt);
    auto truncated = ReadWholeFile(good);
    truncated.resize(truncated.size() - 20);
    WriteWholeFile((dir_ / "truncated.dxw").string(), truncated);

    for (const char* bad : {"missing.dxw", "corrupt.dxw", "truncated.dxw"}) {
        SCOPED_TRACE(bad);
        // Each failed load throws DataFileError and keeps the old two items, and their sounds keep
        // playing (2000 below).
        EXPECT_THROW(list_.LoadFromFile((dir_ / bad).string()), DataFileError);
        EXPECT_EQ(list_.Count(), 2);
    }
    EXPECT_EQ(Settled(sound_.GetMixer(), 10), Heard(2000, 2000));

    // A successful load replaces the list and stops the old effects. Nothing is heard afterwards,
    // even though the new file also has a "shot".
    list_.LoadFromFile(good);
    EXPECT_EQ(list_.Count(), 1);
    EXPECT_EQ(Settled(sound_.GetMixer(), 10), std::make_pair(0, 0));
}

}  // namespace
}  // namespace grostan
