#pragma once
// A look-ahead peak limiter. The output is the input delayed by the
// look-ahead and scaled by a gain that has come down before a peak arrives
// (so no sample ever passes the ceiling) and recovers smoothly after it.
// Below the ceiling the signal passes untouched, only delayed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grostan {

class PeakLimiter {
public:
    // Frames interleaved with `channels` values each; the ceiling is in the
    // same units as the samples.
    PeakLimiter(int sampleRate, int channels, float ceiling, double lookAheadSeconds, double releaseSeconds);

    void Process(float* interleaved, int frames);  // in place
    int LatencyFrames() const { return window_ - 1; }

private:
    float RequiredGain(const float* frame) const;
    float WindowMinimum(float gain);
    float Smoothed(float held);

    int channels_;
    float ceiling_;
    int window_;            // frames of look-ahead, of the hold and of the gain's ramp
    double releaseStep_;    // share of the remaining way back to unity per frame
    int64_t frame_ = 0;

    // Sliding minimum of the required gain over the window: a queue of
    // (frame, gain) with rising gains, in a ring.
    struct Held {
        int64_t frame;
        float gain;
    };
    std::vector<Held> minima_;
    size_t minHead_ = 0, minCount_ = 0;

    double released_ = 1.0;     // the held minimum with the release applied
    std::vector<double> ramp_;  // the last `window_` released gains, averaged into the ramp
    double rampSum_;
    size_t rampAt_ = 0;

    std::vector<float> delay_;  // the last `window_ - 1` input frames
    size_t delayAt_ = 0;
};

}  // namespace grostan
