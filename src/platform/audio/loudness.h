#pragma once
// Loudness as ITU-R BS.1770 measures it: K-weighting, mean square over
// 400 ms blocks that overlap by 75 %, the absolute gate at -70 LUFS and the
// relative gate 10 LU under the ungated level. Full scale is 1.0 (or 32768
// for 16-bit samples); a full-scale 1 kHz sine in one channel reads -3.01.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace grostan {

class LoudnessMeter {
public:
    // What a meter reads for silence or for too little sound to fill a block.
    static constexpr double kSilence = -200.0;

    LoudnessMeter(int sampleRate, int channels);  // mono or stereo

    void Add(const float* interleaved, size_t frames);
    void Add(const int16_t* interleaved, size_t frames);

    double IntegratedLufs() const;    // gated, over everything added
    double MaxMomentaryLufs() const;  // the loudest 400 ms block

private:
    // One biquad section, direct form I in double precision.
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Process(double x);
    };
    struct Weighting {
        Biquad shelf, highPass;
    };

    void AddFrame(const double* frame);
    std::vector<double> BlockPowers() const;

    int channels_;
    size_t stepFrames_;  // 100 ms: a quarter block
    std::vector<Weighting> weighting_;
    std::vector<double> steps_;  // summed weighted power of each finished 100 ms step
    double stepSum_ = 0.0;
    size_t stepFill_ = 0;
};

// How loud one sound effect is heard: the loudest 400 ms of it followed by
// silence, so a short sound counts as the energy it brings into a block.
double EffectLoudness(std::span<const int16_t> mono, int sampleRate);
double EffectLoudness(std::span<const float> mono, int sampleRate);

}  // namespace grostan
