#include "xm_instruments.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "sfx_dsp.h"

namespace grostan::gen::music {

namespace {

using sfx::Band;
using sfx::kPi;
using sfx::Signal;

// Instruments peak 4.5 dB under the effects' usual peak: the tracks then sit a
// few dB under the effects, which the player must hear over the music.
constexpr double kInstrumentPeak = 0.536;

std::vector<int16_t> Pcm(std::vector<float> wave, double peak = kInstrumentPeak) {
    sfx::Normalize(wave, peak);
    return sfx::ToPcm(wave);
}

// A drum synthesized at our effect rate, stored at `rate` to keep the module small.
xm::Sample OneShot(Signal s, double rate, bool sixteenBit = true) {
    sfx::Filter(s, Band::kLow, rate * 0.45, 0.6);
    sfx::Filter(s, Band::kLow, rate * 0.45, 0.6);
    xm::Sample sample;
    sample.data = Pcm(sfx::Stretch(s, rate / sfx::kRate));
    sample.sixteenBit = sixteenBit;
    xm::Tune(sample, rate, 261.6256);  // plays at its own rate on C-4
    return sample;
}

// Harmonic amplitudes of a sawtooth darkened above `corner` harmonics.
std::vector<double> SawHarmonics(int count, double corner, double slope = 1.0) {
    std::vector<double> amp(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) amp[static_cast<size_t>(k - 1)] = std::pow(k, -slope) / (1.0 + std::pow(k / corner, 2.0));
    return amp;
}

// A tone of `period` samples whose harmonics move from `attack` to `steady`
// over the first cycles; the last cycle, exactly `steady`, is the loop.
// sin(2 pi m / size) for m in [0, size): tones of whole cycles index it exactly.
std::vector<double> SineTable(size_t size, double phase = 0.0) {
    std::vector<double> table(size);
    for (size_t m = 0; m < size; ++m) table[m] = std::sin(2.0 * kPi * static_cast<double>(m) / static_cast<double>(size) + phase);
    return table;
}

xm::Sample Looped(std::vector<float> wave, size_t loopStart, size_t loopLength, int period) {
    xm::Sample sample;
    sample.data = Pcm(std::move(wave));
    sample.loop = xm::Loop::kForward;
    sample.loopStart = static_cast<uint32_t>(loopStart);
    sample.loopLength = static_cast<uint32_t>(loopLength);
    xm::Tune(sample, 8363.0, 8363.0 / period);
    return sample;
}

// A tone of `period` samples whose harmonics move from `attack` to `steady`
// over the first cycles; the last cycle, exactly `steady`, is the loop.
xm::Sample Evolving(int period, int attackCycles, double tauCycles, const std::vector<double>& attack,
                    const std::vector<double>& steady) {
    const auto size = static_cast<size_t>(period);
    const size_t frames = size * static_cast<size_t>(attackCycles + 1);
    const size_t loopStart = frames - size;
    const std::vector<double> sine = SineTable(size);
    std::vector<double> settle(frames, 0.0);
    for (size_t n = 0; n < loopStart; ++n) settle[n] = std::exp(-static_cast<double>(n) / (tauCycles * period));
    std::vector<float> wave(frames, 0.0f);
    for (size_t k = 1; k <= steady.size() && 2 * k < size; ++k) {
        const double from = k <= attack.size() ? attack[k - 1] : 0.0;
        const double to = steady[k - 1];
        size_t at = 0;
        for (size_t n = 0; n < frames; ++n) {
            wave[n] += static_cast<float>((to + (from - to) * settle[n]) * sine[at]);
            at = (at + k) % size;
        }
    }
    return Looped(std::move(wave), loopStart, size, period);
}

// Several slightly detuned players of one tone in a loop of `cycles` periods:
// player j runs cycles + detune[j] whole cycles per loop, so the chorus
// beating repeats exactly with the loop.
xm::Sample Ensemble(int period, int cycles, const std::vector<int>& detunes, const std::vector<double>& amp, uint64_t seed) {
    const size_t frames = static_cast<size_t>(period) * static_cast<size_t>(cycles);
    const std::vector<double> sine = SineTable(frames);
    const std::vector<double> cosine = SineTable(frames, kPi / 2.0);
    std::vector<float> wave(frames, 0.0f);
    sfx::Random rng(seed);
    for (const int detune : detunes) {
        const auto perLoop = static_cast<size_t>(cycles + detune);
        for (size_t k = 1; k <= amp.size(); ++k) {
            if (2 * k * perLoop >= frames) break;  // above half the rate
            const double phase = rng.Range(0.0, 2.0 * kPi);
            const double c = amp[k - 1] * std::cos(phase);
            const double s = amp[k - 1] * std::sin(phase);
            const size_t step = k * perLoop;
            size_t at = 0;
            for (size_t n = 0; n < frames; ++n) {
                wave[n] += static_cast<float>(c * sine[at] + s * cosine[at]);  // sin(x + phase)
                at += step;
                if (at >= frames) at -= frames;
            }
        }
    }
    return Looped(std::move(wave), 0, frames, period);
}

xm::Envelope Adsr(uint16_t attack, uint16_t decay, uint16_t sustainLevel, uint16_t hold, uint16_t release) {
    xm::Envelope e;
    const uint16_t a = std::max<uint16_t>(1, attack);
    e.points = {{0, static_cast<uint16_t>(attack ? 0 : 64)},
                {a, 64},
                {static_cast<uint16_t>(a + decay), sustainLevel},
                {static_cast<uint16_t>(a + decay + hold), sustainLevel},
                {static_cast<uint16_t>(a + decay + hold + release), 0}};
    e.sustain = 3;
    return e;
}

xm::Instrument Make(const char* name, xm::Sample sample, uint8_t volume, uint8_t panning = 128) {
    xm::Instrument ins;
    ins.name = name;
    ins.sample = std::move(sample);
    ins.sample.volume = volume;
    ins.sample.panning = panning;
    return ins;
}

// Metal of a cymbal: square waves at unrelated pitches, as in the old drum machines.
Signal Metal(double seconds, double scale) {
    Signal s = sfx::Silence(seconds);
    for (const double hz : {205.3, 304.4, 369.6, 522.7, 540.0, 800.0}) sfx::MixInto(s, sfx::Square(seconds, sfx::Constant(hz * scale)), 0.0, 0.15);
    return s;
}

}  // namespace

xm::Instrument Kick() {
    sfx::Random rng(801);
    Signal s = sfx::Sine(0.4, sfx::Glide(170.0, 47.0, 0.07));
    sfx::Decay(s, 0.15, 0.001);
    Signal click = sfx::Noise(0.01, rng);
    sfx::Filter(click, Band::kLow, 3000.0);
    sfx::Decay(click, 0.0015, 0.0002);
    sfx::MixInto(s, click, 0.0, 0.5);
    sfx::Drive(s, 1.6);
    return Make("kick", OneShot(s, 16000.0), 64);
}

xm::Instrument Snare() {
    sfx::Random rng(802);
    Signal s = sfx::Sine(0.3, sfx::Glide(200.0, 180.0, 0.03));
    sfx::Decay(s, 0.05, 0.001);
    Signal ring = sfx::Sine(0.3, sfx::Constant(330.0));
    sfx::Decay(ring, 0.035, 0.001);
    sfx::MixInto(s, ring, 0.0, 0.4);
    Signal wires = sfx::Noise(0.3, rng);
    sfx::Filter(wires, Band::kHigh, 1500.0);
    sfx::Peak(wires, 5000.0, 4.0, 1.0);
    sfx::Decay(wires, 0.085, 0.001);
    sfx::MixInto(s, wires, 0.0, 0.9);
    sfx::Drive(s, 1.4);
    return Make("snare", OneShot(s, 22050.0), 56);
}

xm::Instrument ClosedHat() {
    sfx::Random rng(803);
    Signal s = Metal(0.09, 1.7);
    Signal air = sfx::Noise(0.09, rng);
    sfx::MixInto(s, air, 0.0, 0.35);
    sfx::Filter(s, Band::kHigh, 7000.0, 0.9);
    sfx::Decay(s, 0.022, 0.0005);
    return Make("closed hat", OneShot(s, 22050.0), 36, 150);
}

xm::Instrument OpenHat() {
    sfx::Random rng(804);
    Signal s = Metal(0.45, 1.7);
    Signal air = sfx::Noise(0.45, rng);
    sfx::MixInto(s, air, 0.0, 0.35);
    sfx::Filter(s, Band::kHigh, 6500.0, 0.9);
    sfx::Decay(s, 0.14, 0.001);
    return Make("open hat", OneShot(s, 22050.0, false), 32, 150);
}

xm::Instrument Crash() {
    sfx::Random rng(805);
    Signal s = Metal(1.4, 2.3);
    Signal air = sfx::Noise(1.4, rng);
    sfx::MixInto(s, air, 0.0, 0.6);
    sfx::Filter(s, Band::kHigh, 3500.0, 0.7);
    sfx::Decay(s, 0.42, 0.002);
    return Make("crash", OneShot(s, 22050.0, false), 40, 100);
}

xm::Instrument Timpani() {
    sfx::Random rng(806);
    constexpr double kPitch = 110.0;
    Signal s = sfx::Partials(1.2, kPitch, {{1.0, 1.0, 0.45}, {1.5, 0.45, 0.3}, {1.98, 0.25, 0.22}, {2.44, 0.12, 0.15}});
    sfx::Shape(s, sfx::Points({{0.0, 0.0}, {0.004, 1.0}}));
    Signal mallet = sfx::Noise(0.05, rng);
    sfx::Filter(mallet, Band::kLow, 600.0);
    sfx::Decay(mallet, 0.012, 0.0005);
    sfx::MixInto(s, mallet, 0.0, 0.6);
    constexpr double kRate = 8000.0;
    xm::Sample sample = OneShot(s, kRate);
    xm::Tune(sample, kRate, kPitch);  // notes sound where written
    return Make("timpani", std::move(sample), 60);
}

xm::Instrument Bass() {
    // Bright at the pluck, settling to a round tone.
    xm::Instrument ins = Make("bass", Evolving(128, 30, 5.0, SawHarmonics(40, 12.0), SawHarmonics(40, 3.0, 1.2)), 60);
    ins.volumeEnvelope = Adsr(0, 10, 44, 40, 6);
    ins.fadeout = 1024;
    return ins;
}

xm::Instrument Brass() {
    // A breath of darker tone before the bell of the horn opens up.
    xm::Instrument ins = Make("brass", Evolving(64, 24, 4.0, SawHarmonics(30, 2.0), SawHarmonics(30, 6.0, 0.9)), 52);
    ins.volumeEnvelope = Adsr(3, 6, 52, 60, 6);
    ins.fadeout = 800;
    ins.vibratoSweep = 70;
    ins.vibratoDepth = 3;
    ins.vibratoRate = 12;
    return ins;
}

xm::Instrument BrassSection() {
    xm::Instrument ins = Make("brass section", Ensemble(32, 128, {-1, 0, 1}, SawHarmonics(15, 5.0, 0.9), 811), 44);
    ins.volumeEnvelope = Adsr(3, 8, 46, 60, 5);
    ins.fadeout = 800;
    return ins;
}

xm::Instrument SawLead() {
    xm::Instrument ins = Make("saw lead", Ensemble(32, 128, {0, 1}, SawHarmonics(15, 9.0), 812), 60);
    ins.volumeEnvelope = Adsr(1, 10, 50, 80, 6);
    ins.fadeout = 800;
    ins.vibratoSweep = 50;
    ins.vibratoDepth = 3;
    ins.vibratoRate = 14;
    return ins;
}

xm::Instrument Pluck() {
    xm::Instrument ins = Make("pluck", Evolving(64, 20, 3.0, SawHarmonics(30, 20.0), SawHarmonics(30, 2.5, 1.2)), 40, 160);
    ins.volumeEnvelope.points = {{0, 64}, {6, 30}, {20, 10}, {40, 0}};
    ins.fadeout = 2000;
    return ins;
}

xm::Instrument Strings() {
    xm::Instrument ins = Make("strings", Ensemble(32, 128, {-1, 0, 1}, SawHarmonics(15, 4.0), 813), 44, 110);
    ins.volumeEnvelope = Adsr(24, 10, 54, 80, 30);
    ins.fadeout = 300;
    ins.vibratoSweep = 100;
    ins.vibratoDepth = 2;
    ins.vibratoRate = 10;
    return ins;
}

xm::Instrument Choir() {
    // Harmonics of a sung tone through the formants of "ah" (for a voice near C-4).
    constexpr double kVoiceHz = 261.6;
    std::vector<double> amp;
    for (int k = 1; k <= 15; ++k) {
        const double hz = k * kVoiceHz;
        double formant = 0.0;
        for (const auto& [centre, width, gain] : {std::tuple{730.0, 110.0, 1.0}, std::tuple{1090.0, 120.0, 0.5}, std::tuple{2440.0, 180.0, 0.25}})
            formant += gain / (1.0 + std::pow((hz - centre) / width, 2.0));
        amp.push_back(std::pow(k, -1.0) * (0.15 + formant));
    }
    xm::Instrument ins = Make("choir", Ensemble(32, 128, {-1, 0, 1}, amp, 814), 44, 140);
    ins.volumeEnvelope = Adsr(20, 10, 54, 80, 30);
    ins.fadeout = 300;
    ins.vibratoSweep = 60;
    ins.vibratoDepth = 3;
    ins.vibratoRate = 9;
    return ins;
}

xm::Instrument Flute() {
    const std::vector<double> attack = {1.0, 0.5, 0.3, 0.2, 0.1, 0.05};
    const std::vector<double> steady = {1.0, 0.22, 0.1, 0.04, 0.02};
    xm::Instrument ins = Make("flute", Evolving(64, 16, 3.0, attack, steady), 50);
    ins.volumeEnvelope = Adsr(4, 8, 54, 80, 10);
    ins.fadeout = 600;
    ins.vibratoSweep = 90;
    ins.vibratoDepth = 4;
    ins.vibratoRate = 10;
    return ins;
}

xm::Instrument Bell() {
    // Partials of a church bell on whole cycles of a 2048-sample loop; the
    // bright ones ring out during the strike, the rest decay with the envelope.
    constexpr int kLoop = 2048;
    constexpr int kStrikeLoops = 6;
    struct BellPartial {
        int cycles;  // per loop; 16 is the strike tone
        double strike, ring;
    };
    const BellPartial partials[] = {{8, 0.6, 0.7}, {16, 1.0, 0.6}, {19, 0.6, 0.45}, {24, 0.4, 0.25},
                                    {32, 0.7, 0.3}, {43, 0.5, 0.08}, {67, 0.35, 0.03}, {89, 0.2, 0.0}};
    const size_t frames = static_cast<size_t>(kLoop) * (kStrikeLoops + 1);
    const size_t loopStart = frames - kLoop;
    const std::vector<double> sine = SineTable(kLoop);
    std::vector<double> settle(frames, 0.0);
    for (size_t n = 0; n < loopStart; ++n) settle[n] = std::exp(-static_cast<double>(n) / (1.5 * kLoop));
    std::vector<float> wave(frames, 0.0f);
    for (const auto& p : partials) {
        size_t at = 0;
        for (size_t n = 0; n < frames; ++n) {
            wave[n] += static_cast<float>((p.ring + (p.strike - p.ring) * settle[n]) * sine[at]);
            at = (at + static_cast<size_t>(p.cycles)) % kLoop;
        }
    }
    xm::Sample sample = Looped(std::move(wave), loopStart, kLoop, kLoop / 16);
    xm::Instrument ins = Make("bell", std::move(sample), 48, 140);
    ins.volumeEnvelope.points = {{0, 64}, {8, 50}, {30, 30}, {80, 14}, {160, 5}, {260, 0}};
    ins.fadeout = 150;
    return ins;
}

}  // namespace grostan::gen::music
