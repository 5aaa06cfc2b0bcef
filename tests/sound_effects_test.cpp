// The built sound collection as a listener would judge it: effects start at
// once and end without a click, nothing clips or drifts off zero, levels are
// usable, and the engine loops wrap without a step, gap or fade.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "assets/sound_levels.h"
#include "platform/audio/loudness.h"
#include "platform/formats/wave_file.h"

namespace {

using grostan::WaveItem;

std::vector<WaveItem> BuiltSounds() { return grostan::ReadWaveFile(std::string(GAME_DIR) + "/Data/Music.dxw"); }

double Level(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from))) / 32768.0;
}

double Db(double level) { return 20.0 * std::log10(level + 1e-12); }

TEST(SoundEffects, EverySoundIsCleanAndUsable) {
    for (const WaveItem& it : BuiltSounds()) {
        SCOPED_TRACE(it.name);
        ASSERT_EQ(it.channels, 1);
        EXPECT_TRUE(it.sampleRate == 22050 || it.sampleRate == 44100);
        const auto& s = it.samples;
        const double seconds = static_cast<double>(s.size()) / it.sampleRate;
        EXPECT_GE(seconds, 0.02);
        EXPECT_LE(seconds, 4.0);
        EXPECT_GE(it.volume, 1);
        EXPECT_LE(it.volume, 100);
        EXPECT_GE(it.maxCopies, 1);
        EXPECT_LE(it.maxCopies, 8);

        int peak = 0;
        size_t railedRun = 0, longestRailedRun = 0;
        double sum = 0.0;
        for (const int16_t v : s) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            railedRun = (v >= 32767 || v <= -32767) ? railedRun + 1 : 0;
            longestRailedRun = std::max(longestRailedRun, railedRun);
            sum += v;
        }
        EXPECT_LT(longestRailedRun, 2u) << "clipped";
        EXPECT_GT(Db(peak / 32768.0), -12.0) << "too quiet to balance with the volume setting";
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.01 * 32768.0) << "off-centre (DC)";

        if (it.looping) continue;
        // In time with the action: audible within the first 20 ms.
        const size_t early = static_cast<size_t>(0.02 * it.sampleRate);
        const auto firstAudible = std::find_if(s.begin(), s.end(), [](int16_t v) { return std::abs(v) > 328; });
        EXPECT_LT(static_cast<size_t>(firstAudible - s.begin()), early) << "starts late";
        // The end has died away: stopping there is no click.
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 328) << "ends with a step";
    }
}

TEST(SoundEffects, OnlyTheEnginesLoopAndTheyWrapSeamlessly) {
    std::set<std::string> looping;
    for (const WaveItem& it : BuiltSounds()) {
        if (!it.looping) continue;
        SCOPED_TRACE(it.name);
        looping.insert(it.name);
        EXPECT_EQ(it.maxCopies, 1) << "an engine never sounds twice";
        const auto& s = it.samples;
        ASSERT_GE(s.size(), static_cast<size_t>(it.sampleRate));  // at least a second, or the repeat is heard

        // The step across the wrap is an ordinary step of this sound, not a click.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int usualLargest = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(s.front() - s.back()), usualLargest);

        // No fade or gap at either end: the 10 ms windows next to the wrap are
        // about as loud as the quieter windows of the loop body.
        const size_t window = static_cast<size_t>(it.sampleRate / 100);
        std::vector<double> levels;
        for (size_t at = 0; at + window <= s.size(); at += window) levels.push_back(Level(s, at, at + window));
        std::vector<double> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        const double quietTenth = sorted[sorted.size() / 10];
        const size_t n = s.size();
        for (const size_t from : {size_t{0}, window, n - 2 * window, n - window})
            EXPECT_GT(Db(Level(s, from, from + window)), Db(quietTenth) - 5.0) << "a dip at the wrap, " << from;
    }
    EXPECT_EQ(looping, (std::set<std::string>{"tank_move", "truc_move", "vert_move"}));
}

// Mastered by loudness: every effect, the announcer's words and the engine
// loops, as played, within a few dB of the collection's one level, with no
// offset from zero and peaks under the ceiling.
TEST(SoundEffects, EverySoundIsMasteredToTheCollectionsLoudness) {
    const double ceiling = 32768.0 * std::pow(10.0, grostan::assets::kEffectCeilingDbfs / 20.0);
    double quietest = 0.0, loudest = -200.0;
    for (const WaveItem& it : BuiltSounds()) {
        SCOPED_TRACE(it.name);
        const double lufs = grostan::EffectLoudness(it.samples, it.sampleRate) + 20.0 * std::log10(it.volume / 100.0);
        EXPECT_GE(lufs, grostan::assets::kEffectLoudnessLufs - grostan::assets::kEffectLoudnessBelowDb);
        EXPECT_LE(lufs, grostan::assets::kEffectLoudnessLufs + grostan::assets::kEffectLoudnessAboveDb);
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);

        double sum = 0.0;
        int peak = 0;
        for (const int16_t v : it.samples) {
            sum += v;
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_LT(std::fabs(sum / static_cast<double>(it.samples.size())), 0.001 * 32768.0) << "off-centre (DC)";
        EXPECT_LE(peak, ceiling + 1.0);
    }
    EXPECT_LE(loudest - quietest, 6.0) << "the spread of the effects' loudness";
}

}  // namespace
