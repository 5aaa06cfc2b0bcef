// Engine loops of the vehicles and the helicopter. Every part is exactly
// periodic over the loop (whole cycles, events placed around the loop,
// noise filtered over repeated copies), so the wrap is inaudible.

#include <cmath>

#include "sfx_parts.h"
#include "sfx_recipes.h"

namespace grostan::gen::sfx {

namespace {

constexpr double kLoop = kEngineLoopSeconds;
constexpr int kSettle = 3;  // copies run through filters before the last is kept

size_t LoopFrames() { return Frames(kLoop); }

// Filtered noise that repeats every loop.
Signal LoopNoise(Random& rng, Band band, double hz, double q) {
    Signal tiled = Tile(Noise(kLoop, rng), kSettle);
    Filter(tiled, band, hz, q);
    return LastFrames(tiled, LoopFrames());
}

// A firing engine: noise shaped by a sharp pulse each cycle, then filtered.
// The rate wobbles once per loop; its integral stays whole cycles per loop.
Signal Chug(Random& rng, double rateHz, double wobble, double sharpness, double hz, double q) {
    const Signal noise = Tile(Noise(kLoop, rng), kSettle);
    Signal pulses(noise.size());
    double phase = 0.0;
    for (size_t i = 0; i < pulses.size(); ++i) {
        pulses[i] = static_cast<float>(noise[i] * std::exp(-sharpness * phase));
        const double rate = rateHz * (1.0 + wobble * std::sin(2.0 * kPi * Seconds(i) / kLoop));
        phase += rate / kRate;
        phase -= std::floor(phase);
    }
    Filter(pulses, Band::Pass, hz, q);
    return LastFrames(pulses, LoopFrames());
}

// A tone of whole cycles per loop (the caller picks such a frequency); its
// wobble averages out over the loop, so it ends in phase with its start.
Signal LoopTone(double hz, double wobble, bool saw) {
    const Curve freq = [=](double t) { return hz * (1.0 + wobble * std::sin(2.0 * kPi * t / kLoop)); };
    return saw ? Saw(kLoop, freq) : Sine(kLoop, freq);
}

// Amplitude modulation by a pulse `rateHz` times a second (whole pulses per
// loop); each pulse swells in quickly rather than jumping, which would click.
void PulseGain(Signal& s, double rateHz, double sharpness, double floor) {
    constexpr double kRise = 0.08;  // of a period
    for (size_t i = 0; i < s.size(); ++i) {
        double phase = rateHz * Seconds(i);
        phase -= std::floor(phase);
        const double pulse = phase < kRise ? phase / kRise : std::exp(-sharpness * (phase - kRise));
        const double previous = std::exp(-sharpness * (1.0 - kRise));  // the last pulse's tail
        const double gain = phase < kRise ? previous + (1.0 - previous) * pulse : pulse;
        s[i] *= static_cast<float>(floor + (1.0 - floor) * gain);
    }
}

Signal FinishLoop(Signal s, double drive) {
    Drive(s, drive);
    // Off-centre drift would thump when the engine starts and stops.
    Signal tiled = Tile(s, kSettle);
    Filter(tiled, Band::High, 20.0, 0.6);
    s = LastFrames(tiled, LoopFrames());
    Normalize(s, 0.85);
    return s;
}

}  // namespace

Signal TankEngine() {
    Random rng(605);
    // Diesel at 25 firings a second, a deep drone under it, and ground rumble.
    Signal s = Chug(rng, 25.0, 0.03, 6.0, 380.0, 1.0);
    Gain(s, 2.2);
    Signal drone = LoopTone(25.0, 0.03, true);
    {
        Signal tiled = Tile(drone, kSettle);
        Filter(tiled, Band::Low, 160.0, 0.9);
        drone = LastFrames(tiled, LoopFrames());
    }
    MixInto(s, drone, 0.0, 0.6);
    Signal rumble = LoopNoise(rng, Band::Low, 90.0, 0.8);
    MixInto(s, rumble, 0.0, 2.5);

    // Tracks: a heavy clank per link and a lighter tick between them.
    constexpr int kLinks = 18;
    for (int k = 0; k < kLinks; ++k) {
        const double at = kLoop * k / kLinks + rng.Range(0.0, 0.01);
        const Signal clank = Partials(0.12, rng.Range(700.0, 1300.0), {{1.0, 1.0, 0.03}, {2.37, 0.6, 0.02}, {3.9, 0.35, 0.012}});
        MixWrapped(s, clank, at, rng.Range(0.08, 0.14));
        MixWrapped(s, Click(rng.Range(1500.0, 2500.0), 0.002, rng), at, 0.25);
        MixWrapped(s, Click(rng.Range(2500.0, 3500.0), 0.0015, rng), at + kLoop / kLinks / 2.0, 0.12);
    }
    // A squeal of the idler wheel now and then.
    for (const double at : {0.3, 1.25}) {
        Signal squeal = Sine(0.2, [](double t) { return 1900.0 * (1.0 + 0.02 * std::sin(2.0 * kPi * 13.0 * t)); });
        Shape(squeal, Points({{0.0, 0.0}, {0.05, 1.0}, {0.2, 0.0}}));
        MixWrapped(s, squeal, at, 0.04);
    }
    Signal whine = LoopTone(420.0, 0.0, false);
    Shape(whine, [](double t) { return 0.7 + 0.3 * std::sin(2.0 * kPi * t / kLoop); });
    MixInto(s, whine, 0.0, 0.03);
    return FinishLoop(std::move(s), 1.4);
}

Signal TruckEngine() {
    Random rng(606);
    // A petrol engine at 36 firings a second with a growl, exhaust and road noise.
    Signal s = Chug(rng, 36.0, 0.02, 4.0, 600.0, 0.8);
    Gain(s, 2.0);
    Signal growl = LoopTone(36.0, 0.02, true);
    {
        Signal tiled = Tile(growl, kSettle);
        Filter(tiled, Band::Low, 300.0, 1.1);
        growl = LastFrames(tiled, LoopFrames());
    }
    MixInto(s, growl, 0.0, 0.5);
    MixInto(s, LoopNoise(rng, Band::Low, 350.0, 0.7), 0.0, 1.2);
    MixInto(s, LoopNoise(rng, Band::Pass, 1000.0, 0.5), 0.0, 0.12);
    MixInto(s, LoopTone(650.0, 0.0, false), 0.0, 0.02);

    // Loose body panels rattle.
    for (int k = 0; k < 40; ++k) MixWrapped(s, Click(rng.Range(2000.0, 4000.0), 0.0015, rng), rng.Uniform() * kLoop, rng.Range(0.03, 0.09));
    return FinishLoop(std::move(s), 1.5);
}

Signal RotorChop() {
    Random rng(608);
    // The main rotor slaps the air 10.5 times a second (21 per loop).
    constexpr int kSlaps = 21;
    constexpr double kSlapHz = kSlaps / kLoop;
    Signal s(LoopFrames(), 0.0f);
    for (int k = 0; k < kSlaps; ++k) {
        Signal slap = Noise(0.12, rng);
        Filter(slap, Band::Low, 700.0, 1.0);
        Decay(slap, 0.03, 0.003);
        Signal thump = Sine(0.12, Glide(85.0, 60.0, 0.05));
        Decay(thump, 0.04, 0.003);
        MixInto(slap, thump, 0.0, 0.5);
        MixWrapped(s, slap, kLoop * k / kSlaps, 1.6);
    }
    Signal wash = LoopNoise(rng, Band::Low, 400.0, 0.7);
    PulseGain(wash, kSlapHz, 5.0, 0.5);
    MixInto(s, wash, 0.0, 0.9);

    // Turbine whine and the tail rotor's buzz.
    MixInto(s, LoopTone(1850.0, 0.0, false), 0.0, 0.025);
    MixInto(s, LoopTone(925.0, 0.0, false), 0.0, 0.02);
    Signal tail = LoopNoise(rng, Band::Pass, 1100.0, 2.0);
    PulseGain(tail, 52.5, 4.0, 0.2);
    MixInto(s, tail, 0.0, 0.3);
    return FinishLoop(std::move(s), 1.3);
}

}  // namespace grostan::gen::sfx
