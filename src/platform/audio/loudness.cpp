/*
 * Measures loudness by running each channel through a two-stage K-weighting filter, summing the
 * squared output of every channel into 100 ms steps, and averaging each run of four consecutive
 * steps into an overlapping 400 ms block. IntegratedLufs gates those blocks twice before averaging
 * them, and MaxMomentaryLufs takes the loudest one. EffectLoudness pads a sound with 400 ms of
 * silence, so even a very short sound reaches a full block.
 */
#include "platform/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grostan {

namespace {

constexpr double kOffset = -0.691;  // makes the K-weighted 1 kHz sine read its level
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
// Blocks advance one 100 ms step at a time, which gives the 75 % overlap.
constexpr int kStepsPerBlock = 4;

// Zero power has no logarithm, so it reads as kSilence; a power of 1.0 reads -0.691 LUFS.
double ToLufs(double power) { return power > 0.0 ? kOffset + 10.0 * std::log10(power) : LoudnessMeter::kSilence; }

}  // namespace

double LoudnessMeter::Biquad::Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// The integer division drops any remainder: at 44100 Hz a step is 4410 frames, and at 48000 Hz it
// is 4800.
LoudnessMeter::LoudnessMeter(int sampleRate, int channels)
    : channels_(std::clamp(channels, 1, 2)), stepFrames_(static_cast<size_t>(sampleRate) / 10) {
    // The two stages of the K filter, designed for any rate from their
    // analogue prototypes: a +4 dB shelf above about 1.7 kHz (the head) and a
    // high-pass near 38 Hz (the ear's falling bass sensitivity).
    const double pi = std::numbers::pi;
    Weighting w{};
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(pi * f0 / sampleRate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        w.shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                   2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(pi * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        w.highPass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    weighting_.assign(static_cast<size_t>(channels), w);
}

void LoudnessMeter::AddFrame(const double* frame) {
    for (int c = 0; c < channels_; ++c) {
        Weighting& w = weighting_[static_cast<size_t>(c)];
        // Shelf first, then high-pass; each channel keeps its own filter history.
        const double y = w.highPass.Process(w.shelf.Process(frame[c]));
        stepSum_ += y * y;  // left and right weigh 1 each
    }
    // A step is the per-frame mean of the squares summed over the channels, so two equal channels
    // read twice the power of one, about 3 dB more.
    if (++stepFill_ == stepFrames_) {
        steps_.push_back(stepSum_ / static_cast<double>(stepFrames_));
        stepSum_ = 0.0;
        stepFill_ = 0;
    }
}

void LoudnessMeter::Add(const float* interleaved, size_t frames) {
    double frame[2] = {};
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels_; ++c) frame[c] = interleaved[i * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
        AddFrame(frame);
    }
}

void LoudnessMeter::Add(const int16_t* interleaved, size_t frames) {
    double frame[2] = {};
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels_; ++c)
            frame[c] = interleaved[i * static_cast<size_t>(channels_) + static_cast<size_t>(c)] / 32768.0;
        AddFrame(frame);
    }
}

std::vector<double> LoudnessMeter::BlockPowers() const {
    std::vector<double> blocks;
    // Block k averages steps k to k+3, so fewer than four steps yield no blocks, and 10 steps
    // yield 7 blocks.
    for (size_t end = kStepsPerBlock; end <= steps_.size(); ++end) {
        double sum = 0.0;
        for (size_t i = end - kStepsPerBlock; i < end; ++i) sum += steps_[i];
        blocks.push_back(sum / kStepsPerBlock);
    }
    return blocks;
}

double LoudnessMeter::IntegratedLufs() const {
    const std::vector<double> blocks = BlockPowers();
    const auto gatedMean = [&](double gateLufs) {
        double sum = 0.0;
        size_t count = 0;
        for (const double p : blocks)
            if (ToLufs(p) > gateLufs) {
                sum += p;
                ++count;
            }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    // First pass: the mean power of the blocks above -70 LUFS, or 0 when none pass, which reads as
    // silence.
    const double ungated = gatedMean(kAbsoluteGate);
    if (ungated <= 0.0) return kSilence;
    // Second pass: keep only the blocks louder than 10 LU under the first mean; a first mean of
    // -20 LUFS gates at -30 LUFS.
    return ToLufs(gatedMean(ToLufs(ungated) + kRelativeGate));
}

double LoudnessMeter::MaxMomentaryLufs() const {
    const std::vector<double> blocks = BlockPowers();
    return blocks.empty() ? kSilence : ToLufs(*std::max_element(blocks.begin(), blocks.end()));
}

namespace {

template <class Sample>
double LoudnessOfEffect(std::span<const Sample> mono, int sampleRate) {
    LoudnessMeter meter(sampleRate, 1);
    meter.Add(mono.data(), mono.size());
    // 0.4 s of zeros carries the sound's last samples through a complete block, so a sound shorter
    // than 400 ms still produces one block.
    const std::vector<Sample> silence(static_cast<size_t>(sampleRate) * 4 / 10, Sample{0});
    meter.Add(silence.data(), silence.size());
    return meter.MaxMomentaryLufs();
}

}  // namespace

double EffectLoudness(std::span<const int16_t> mono, int sampleRate) { return LoudnessOfEffect(mono, sampleRate); }
double EffectLoudness(std::span<const float> mono, int sampleRate) { return LoudnessOfEffect(mono, sampleRate); }

}  // namespace grostan
