#include "platform/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace grostan {

PeakLimiter::PeakLimiter(int sampleRate, int channels, float ceiling, double lookAheadSeconds, double releaseSeconds)
    : channels_(channels),
      ceiling_(ceiling),
      window_(std::max(2, static_cast<int>(std::lround(lookAheadSeconds * sampleRate)))),
      releaseStep_(1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate))),
      minima_(static_cast<size_t>(window_) + 1),
      ramp_(static_cast<size_t>(window_), 1.0),
      rampSum_(window_),
      delay_(static_cast<size_t>(window_ - 1) * static_cast<size_t>(channels), 0.0f) {}

float PeakLimiter::RequiredGain(const float* frame) const {
    float peak = 0.0f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
    return peak > ceiling_ ? ceiling_ / peak : 1.0f;
}

float PeakLimiter::WindowMinimum(float gain) {
    const size_t capacity = minima_.size();
    const auto slot = [capacity](size_t i) { return i < capacity ? i : i - capacity; };
    // Gains no smaller than the new one can never be the minimum again.
    while (minCount_ > 0 && minima_[slot(minHead_ + minCount_ - 1)].gain >= gain) --minCount_;
    minima_[slot(minHead_ + minCount_)] = {frame_, gain};
    ++minCount_;
    if (minima_[minHead_].frame <= frame_ - window_) {  // fell out of the window
        minHead_ = slot(minHead_ + 1);
        --minCount_;
    }
    return minima_[minHead_].gain;
}

float PeakLimiter::Smoothed(float held) {
    // Down at once, back up slowly; the release never rises above what is held.
    released_ = held < released_ ? held : released_ + (held - released_) * releaseStep_;
    if (held == 1.0f && released_ > 1.0 - 1e-7) released_ = 1.0;
    // The average over the window ramps the gain down across the look-ahead:
    // every value averaged is at most the gain the delayed frame needs.
    rampSum_ += released_ - ramp_[rampAt_];
    ramp_[rampAt_] = released_;
    if (++rampAt_ == ramp_.size()) {
        rampAt_ = 0;
        rampSum_ = 0.0;  // summed afresh each lap, so rounding never builds up
        for (const double g : ramp_) rampSum_ += g;
    }
    return static_cast<float>(rampSum_ / static_cast<double>(window_));
}

void PeakLimiter::Process(float* interleaved, int frames) {
    const size_t channels = static_cast<size_t>(channels_);
    const size_t delayFrames = delay_.size() / channels;
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + static_cast<size_t>(i) * channels;
        const float gain = Smoothed(WindowMinimum(RequiredGain(frame)));
        float* delayed = delay_.data() + delayAt_ * channels;
        for (size_t c = 0; c < channels; ++c) {
            const float out = delayed[c] * gain;
            delayed[c] = frame[c];
            frame[c] = out;
        }
        delayAt_ = delayAt_ + 1 == delayFrames ? 0 : delayAt_ + 1;
        ++frame_;
    }
}

}  // namespace grostan
