#include "sfx_master.h"

#include <algorithm>
#include <cmath>

#include "assets/sound_levels.h"
#include "platform/audio/loudness.h"
#include "platform/audio/peak_limiter.h"

namespace grostan::gen::sfx {

namespace {

constexpr double kMostLimitingDb = 6.0;  // beyond this a transient loses its snap
constexpr double kLookAheadSeconds = 0.001;
constexpr double kReleaseSeconds = 0.01;
constexpr int kPasses = 4;

double Db(double gain) { return 20.0 * std::log10(gain); }
double Gain(double db) { return std::pow(10.0, db / 20.0); }
double Loudness(const Signal& s) { return EffectLoudness(s, kRate); }

// Peaks over the ceiling are turned down smoothly; the limiter's delay is
// taken out again, so the sound still starts where it did.
void LimitPeaks(Signal& s) {
    PeakLimiter limiter(kRate, 1, static_cast<float>(Gain(assets::kEffectCeilingDbfs)), kLookAheadSeconds,
                        kReleaseSeconds);
    const size_t latency = static_cast<size_t>(limiter.LatencyFrames());
    s.resize(s.size() + latency, 0.0f);
    limiter.Process(s.data(), static_cast<int>(s.size()));
    s.erase(s.begin(), s.begin() + static_cast<long>(latency));
}

}  // namespace

void MasterEffect(Signal& s) {
    Filter(s, Band::kHigh, 20.0, 0.6);  // the announcer's drive and the cries' breath leave an offset
    const Signal level = s;
    const double peakDb = Db(std::max(PeakOf(level), 1e-9f));
    const double mostGainDb = assets::kEffectCeilingDbfs + kMostLimitingDb - peakDb;
    double gainDb = assets::kEffectLoudnessLufs - Loudness(level);
    // Limiting takes a little loudness away; each pass gives it back.
    for (int pass = 0; pass < kPasses; ++pass) {
        gainDb = std::min(gainDb, mostGainDb);
        s = level;
        sfx::Gain(s, Gain(gainDb));
        LimitPeaks(s);
        const double missing = assets::kEffectLoudnessLufs - Loudness(s);
        if (std::fabs(missing) < 0.1) break;
        gainDb += missing;
    }
}

void MasterLoop(Signal& s) {
    const double peakDb = Db(std::max(PeakOf(s), 1e-9f));
    const double gainDb = std::min(assets::kEffectLoudnessLufs - Loudness(s), assets::kEffectCeilingDbfs - peakDb);
    sfx::Gain(s, Gain(gainDb));
}

}  // namespace grostan::gen::sfx
