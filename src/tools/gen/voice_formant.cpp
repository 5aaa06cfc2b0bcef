// Cries by a source-filter model: a glottal pulse train with jitter and
// breath, shaped by formant resonances that glide between vowels.

#include <cmath>

#include "voice.h"

namespace grostan::gen::voice {

namespace {

using sfx::kPi;
using sfx::kRate;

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

    // The voice source: glottal pulses with breath, roughness and loudness.
    sfx::Signal source(sfx::Frames(cry.seconds));
    double phase = 0.0;
    double previousFlow = 0.0;
    double growlPhase = 0.0;
    for (size_t i = 0; i < source.size(); ++i) {
        const double t = sfx::Seconds(i);
        const double hz = cry.pitch(t) * (1.0 + cry.jitter * pitchWobble.Next());
        phase += hz / kRate;
        phase -= std::floor(phase);

        const double flow = GlottalFlow(phase);
        double s = (flow - previousFlow) * 20.0;  // radiation at the lips: the flow's slope
        previousFlow = flow;
        s += cry.breath * rng.Range(-1.0, 1.0) * (0.3 + flow);

        growlPhase += cry.growlHz * (1.0 + 0.3 * growlWobble.Next()) / kRate;
        growlPhase -= std::floor(growlPhase);
        const double growl = 1.0 - cry.growl * 0.5 * (1.0 + std::sin(2.0 * kPi * growlPhase));
        source[i] = static_cast<float>(s * growl * cry.loudness(t));
    }

    // The vocal tract: formant resonances in parallel, each with its own
    // level, so a shout keeps the brightness of its upper formants.
    struct Formant {
        double Vowel::*f;  // moving with the vowel, or fixed when null
        double fixedHz;
        double q;
        double gain;
    };
    const Formant formants[] = {{&Vowel::f1, 0.0, 6.0, 1.0},
                                {&Vowel::f2, 0.0, 9.0, 0.7},
                                {&Vowel::f3, 0.0, 14.0, 0.45},
                                {nullptr, 3300.0, 14.0, 0.3},
                                {nullptr, 4100.0, 12.0, 0.2}};
    sfx::Signal out(source.size(), 0.0f);
    for (const Formant& formant : formants) {
        sfx::Signal band = source;
        const sfx::Curve centre = [&](double t) {
            const double hz = formant.f ? VowelAt(cry.vowels, t).*formant.f : formant.fixedHz;
            return hz * cry.tract;
        };
        sfx::Filter(band, sfx::Band::kPass, centre, formant.q);
        sfx::MixInto(out, band, 0.0, formant.gain);
    }
    sfx::Signal air = source;
    sfx::Filter(air, sfx::Band::kHigh, 5000.0);
    sfx::MixInto(out, air, 0.0, 0.05);

    sfx::Filter(out, sfx::Band::kHigh, 70.0);
    sfx::Normalize(out, 0.9);
    return out;
}

}  // namespace grostan::gen::voice
