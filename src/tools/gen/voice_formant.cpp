// Cries by a source-filter model: a glottal pulse train with jitter and
// breath, shaped by a cascade of formant resonators that glide between vowels.

#include <cmath>

#include "voice.h"

namespace grostan::gen::voice {

namespace {

using sfx::kPi;
using sfx::kRate;

// Two-pole resonator with unity gain at DC; centre and bandwidth may move.
class Resonator {
public:
    void Tune(double hz, double bandwidth) {
        c_ = -std::exp(-2.0 * kPi * bandwidth / kRate);
        b_ = 2.0 * std::exp(-kPi * bandwidth / kRate) * std::cos(2.0 * kPi * hz / kRate);
        a_ = 1.0 - b_ - c_;
    }
    double Process(double in) {
        const double out = a_ * in + b_ * y1_ + c_ * y2_;
        y2_ = y1_;
        y1_ = out;
        return out;
    }

private:
    double a_ = 1.0, b_ = 0.0, c_ = 0.0;
    double y1_ = 0.0;
    double y2_ = 0.0;
};

// The vocal tract moves slowly: its resonances are re-tuned every few samples.
constexpr size_t kControlFrames = 16;

// Glottal flow over one period (Rosenberg): opening, closing, closed.
double GlottalFlow(double phase) {
    constexpr double kOpen = 0.40;
    constexpr double kClose = 0.16;
    if (phase < kOpen) return 0.5 * (1.0 - std::cos(kPi * phase / kOpen));
    if (phase < kOpen + kClose) return std::cos(kPi * (phase - kOpen) / (2.0 * kClose));
    return 0.0;
}

Vowel VowelAt(const std::vector<std::pair<double, Vowel>>& path, double t) {
    if (t <= path.front().first) return path.front().second;
    for (size_t i = 1; i < path.size(); ++i) {
        if (t <= path[i].first) {
            const auto& [t0, v0] = path[i - 1];
            const auto& [t1, v1] = path[i];
            const double w = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
            return {v0.f1 + (v1.f1 - v0.f1) * w, v0.f2 + (v1.f2 - v0.f2) * w, v0.f3 + (v1.f3 - v0.f3) * w};
        }
    }
    return path.back().second;
}

// Slowly wandering random value in [-1, 1]: new targets a few times per second, smoothed.
class Wander {
public:
    Wander(sfx::Random& rng, double rateHz) : rng_(rng), smooth_(std::exp(-2.0 * kPi * rateHz / kRate)) {}
    double Next() {
        if (--countdown_ <= 0) {
            target_ = rng_.Range(-1.0, 1.0);
            countdown_ = static_cast<int>(kRate / 20);
        }
        value_ = smooth_ * value_ + (1.0 - smooth_) * target_;
        return value_;
    }

private:
    sfx::Random& rng_;
    double smooth_;
    double target_ = 0.0;
    double value_ = 0.0;
    int countdown_ = 0;
};

}  // namespace

sfx::Signal SynthesizeCry(const Cry& cry) {
    sfx::Random rng(cry.seed);
    Wander pitchWobble(rng, 12.0);
    Wander growlWobble(rng, 30.0);
    Resonator formants[5];
    const double bandwidths[5] = {90.0, 110.0, 160.0, 250.0, 320.0};

    sfx::Signal out(sfx::Frames(cry.seconds));
    double phase = 0.0;
    double previousFlow = 0.0;
    double growlPhase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = sfx::Seconds(i);
        const double hz = cry.pitch(t) * (1.0 + cry.jitter * pitchWobble.Next());
        phase += hz / kRate;
        phase -= std::floor(phase);

        const double flow = GlottalFlow(phase);
        double source = (flow - previousFlow) * 20.0;  // radiation at the lips: the flow's slope
        previousFlow = flow;
        source += cry.breath * rng.Range(-1.0, 1.0) * (0.3 + flow);

        growlPhase += cry.growlHz * (1.0 + 0.3 * growlWobble.Next()) / kRate;
        growlPhase -= std::floor(growlPhase);
        const double growl = 1.0 - cry.growl * 0.5 * (1.0 + std::sin(2.0 * kPi * growlPhase));
        source *= growl * cry.loudness(t);

        if (i % kControlFrames == 0) {
            const Vowel v = VowelAt(cry.vowels, t);
            const double centres[5] = {v.f1, v.f2, v.f3, 3300.0, 3750.0};
            for (int f = 0; f < 5; ++f) formants[f].Tune(centres[f] * cry.tract, bandwidths[f] * cry.tract);
        }
        double y = source;
        for (auto& formant : formants) y = formant.Process(y);
        out[i] = static_cast<float>(y);
    }
    sfx::Filter(out, sfx::Band::High, 70.0);
    sfx::Normalize(out, 0.9);
    return out;
}

}  // namespace grostan::gen::voice
