// The look-ahead peak limiter and the loudness meter, on signals whose
// answers are known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <functional>
#include <vector>

#include "platform/audio/loudness.h"
#include "platform/audio/peak_limiter.h"

namespace grostan {
namespace {

constexpr int kRate = 44100;

// Calls `at` once per index in rising order, so a generator that keeps state (such as the noise
// below) gives a repeatable sequence.
std::vector<float> Signal(int frames, const std::function<float(int)>& at) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = at(i);
    return s;
}

// Each case checks three things after the delay: the output peak, that it stays near the ceiling
// of 1.0, and the largest change of gain from one readable sample to the next.
TEST(PeakLimiter, NothingPassesTheCeilingAndTheGainMovesSmoothly) {
    struct Case {
        const char* what;
        std::vector<float> in;
    };
    // Captured by reference by the noise generator and advanced once per sample, so the noise is
    // the same on every run.
    uint32_t seed = 7;
    const Case cases[] = {
        {"one sample spike on a steady level", Signal(kRate / 2, [](int i) { return i == 5000 ? 4.0f : 0.5f; })},
        {"full-scale square far over the ceiling", Signal(kRate / 2, [](int i) { return (i / 50) % 2 ? 3.0f : -3.0f; })},
        {"rising ramp", Signal(kRate / 2, [](int i) { return 4.0f * static_cast<float>(i) / (kRate / 2); })},
        {"noise 12 dB over", Signal(kRate / 2, [&seed](int) {
             // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
             seed = seed * 1664525u + 1013904223u;
             // seed >> 8 keeps 24 bits (0 to 16777215); dividing by 8388608 and subtracting 1
             // gives -1 up to just under 1, and times 4 gives about ±4, which is 20·log10(4) ≈ 12
             // dB over 1.0.
             return 4.0f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One channel, with the ceiling that the checks below compare against set to 1.0.
        PeakLimiter limiter(kRate, 1, 1.0f, 0.002, 0.08);
        std::vector<float> out = c.in;
        limiter.Process(out.data(), static_cast<int>(out.size()));
        // Output frame i carries input frame i - latency, so the first `latency` output frames are
        // skipped.
        const size_t latency = static_cast<size_t>(limiter.LatencyFrames());
        float peak = 0.0f, largestStep = 0.0f, previousGain = 1.0f;
        for (size_t i = latency; i < out.size(); ++i) {
            peak = std::max(peak, std::fabs(out[i]));
            const float in = c.in[i - latency];
            if (std::fabs(in) < 0.25f) continue;  // the gain is only readable on a clear signal
            // The gain the limiter applied here, read as the output over the input it came from.
            const float gain = out[i] / in;
            // The first frame after the delay is not compared against the starting 1.0, because no
            // earlier gain was read.
            if (i > latency) largestStep = std::max(largestStep, std::fabs(gain - previousGain));
            previousGain = gain;
        }
        EXPECT_LE(peak, 1.0f + 1e-5f);
        EXPECT_GE(peak, 0.9f) << "limited to the ceiling, not far under it";
        // A hard limiter jumps to the needed gain; ours ramps across the look-ahead.
        EXPECT_LE(largestStep, 1.0f / static_cast<float>(limiter.LatencyFrames()) + 1e-3f);
    }
}

// At 0.5 the signal never reaches the 0.9 ceiling, so the output must equal the input exactly,
// only shifted by the latency.
TEST(PeakLimiter, DelaysByItsLatencyAndLeavesQuietStereoAlone) {
    PeakLimiter limiter(kRate, 2, 0.9f, 0.002, 0.08);
    // The latency is in frames per channel.
    EXPECT_LE(limiter.LatencyFrames(), 512) << "more than one device buffer";
    std::vector<float> in(2000 * 2);
    // Interleaved: even indices (left) are the sine and odd indices (right) are its negation, so a
    // mixing up of channels would show.
    for (size_t i = 0; i < in.size(); ++i) in[i] = 0.5f * std::sin(0.01f * static_cast<float>(i)) * (i % 2 ? -1.0f : 1.0f);
    std::vector<float> out = in;
    // The buffer is processed in chunks of 300 frames (the last one 200), so the delay must carry
    // its state across calls.
    for (int done = 0; done < 2000; done += 300) limiter.Process(out.data() + done * 2, std::min(300, 2000 - done));
    // The shift in samples is the latency in frames times two channels.
    const size_t shift = static_cast<size_t>(limiter.LatencyFrames()) * 2;
    // What fills the delay before any input arrives comes out as exact zeros.
    for (size_t i = 0; i < shift; ++i) EXPECT_EQ(out[i], 0.0f);
    for (size_t i = shift; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - shift]) << i;
}

TEST(LoudnessMeter, ReadsKnownSignals) {
    struct Case {
        const char* what;
        int rate, channels;
        std::vector<float> frames;  // interleaved
        double lufs;
        double tolerance;
    };
    // dbfs becomes a linear amplitude: -20 dBFS gives 0.1 and 0 dBFS gives 1. Every channel gets
    // the same value.
    const auto tone = [](int rate, int channels, double hz, double dbfs, double seconds) {
        std::vector<float> s;
        const double amplitude = std::pow(10.0, dbfs / 20.0);
        for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
            for (int c = 0; c < channels; ++c) s.push_back(static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
        return s;
    };
    // Takes `a` by value and returns it with `b` appended.
    const auto then = [](std::vector<float> a, const std::vector<float>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A full-scale sine has a mean square of 0.5, hence 10·log10(0.5) = -3.01. Two channels at -20
    // dBFS each read -23.01 and sum to -20.0. Silence must give kSilence exactly. The part 20 dB
    // down is expected to be left out, so the result stays at the louder part's level.
    const Case cases[] = {
        {"1 kHz full scale, mono, 48 kHz", 48000, 1, tone(48000, 1, 1000, 0, 3), -3.01, 0.05},
        {"1 kHz full scale, mono, 44.1 kHz", kRate, 1, tone(kRate, 1, 1000, 0, 3), -3.01, 0.05},
        {"997 Hz at -20 dBFS in both channels", kRate, 2, tone(kRate, 2, 997, -20, 3), -20.0, 0.05},
        {"silence", kRate, 2, std::vector<float>(kRate * 2 * 2, 0.0f), LoudnessMeter::kSilence, 0.0},
        // 17 blocks of tone, then the three that hang over its end (3/4, 1/2 and
        // 1/4 full) pass both gates; the blocks of silence pass neither.
        {"gates: a long silence after", kRate, 2, then(tone(kRate, 2, 997, -20, 2), std::vector<float>(kRate * 2 * 10)),
         -20.0 + 10.0 * std::log10(18.5 / 20.0), 0.02},
        {"relative gate: a part 20 dB down", kRate, 2, then(tone(kRate, 2, 997, -20, 4), tone(kRate, 2, 997, -40, 4)), -20.0,
         0.5},
        // The high-pass stage takes 8.35 dB at 30 Hz; the offset that the
        // shelf gives back at 1 kHz stays.
        {"bass is weighted down", kRate, 1, tone(kRate, 1, 30, 0, 3), -3.01 - 0.691 - 8.35, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoudnessMeter meter(c.rate, c.channels);
        // Add takes a count of frames, which is the sample count divided by the channel count.
        meter.Add(c.frames.data(), c.frames.size() / static_cast<size_t>(c.channels));
        EXPECT_NEAR(meter.IntegratedLufs(), c.lufs, c.tolerance);
    }
}

// EffectLoudness reads mono 16-bit samples. A sound shorter than one block is measured as if its
// energy were spread over the whole block.
TEST(LoudnessMeter, ShortEffectsCountTheirEnergyInABlock) {
    std::vector<int16_t> longTone, shortTone;
    for (int i = 0; i < 2 * kRate; ++i) {
        // A full-scale 1 kHz sine in 16-bit units, rounded to the nearest integer.
        const auto v = static_cast<int16_t>(std::lrint(32767.0 * std::sin(2 * std::numbers::pi * 1000.0 * i / kRate)));
        longTone.push_back(v);
        // The short tone is the first kRate / 10 = 4410 samples, which is 0.1 s.
        if (i < kRate / 10) shortTone.push_back(v);
    }
    EXPECT_NEAR(EffectLoudness(longTone, kRate), -3.01, 0.05);
    // 0.1 s of tone over a 0.4 s block gives -3.01 + 10·log10(0.25) ≈ -9.03.
    EXPECT_NEAR(EffectLoudness(shortTone, kRate), -3.01 + 10.0 * std::log10(0.1 / 0.4), 0.2);  // a quarter of a block
    // No samples gives kSilence, not a number computed from zero energy.
    EXPECT_EQ(EffectLoudness(std::vector<int16_t>{}, kRate), LoudnessMeter::kSilence);
}

}  // namespace
}  // namespace grostan
