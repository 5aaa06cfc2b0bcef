/*
 * Builds the shared one-shot parts by layering noise and sine sources. Each layer is filtered and
 * decayed, then mixed into one signal. Shot and Blast each start from a silent buffer, mix their
 * layers in at fixed offsets and levels, and saturate the sum once with Drive. Bell and Click
 * return a single shaped layer, and NoteHz converts semitones to equal-tempered hertz. The Random
 * is passed by reference and drawn from in call order, so reordering layers changes every later
 * draw.
 */
#include "sfx_parts.h"

#include <cmath>

namespace grostan::gen::sfx {

Signal Shot(const ShotSpec& spec, Random& rng) {
    Signal out = Silence(0.02);

    Signal crack = Noise(0.006, rng);
    Filter(crack, Band::kHigh, 2500.0);
    Decay(crack, 0.0009, 0.0001);
    MixInto(out, crack, 0.0, spec.crack);

    // The noise runs seven body time constants, so the default bodyTau of 0.035 gives 0.245 s of
    // body.
    Signal body = Noise(spec.bodyTau * 7.0, rng);
    // The low-pass cutoff glides from bodyOpenHz to bodyCloseHz over two time constants: 7000 Hz
    // down to 900 Hz in 0.07 s with the defaults.
    Filter(body, Band::kLow, Glide(spec.bodyOpenHz, spec.bodyCloseHz, spec.bodyTau * 2.0), 0.9);
    Decay(body, spec.bodyTau, 0.0004);
    MixInto(out, body, 0.0, spec.body * 1.6);

    Signal thump = Sine(spec.thumpTau * 7.0, Glide(spec.thumpFromHz, spec.thumpToHz, spec.thumpTau * 1.5));
    Decay(thump, spec.thumpTau, 0.0015);
    MixInto(out, thump, 0.0, spec.thump);

    Signal tail = Noise(spec.tailTau * 6.0, rng);
    Filter(tail, Band::kPass, 650.0, 0.5);
    Decay(tail, spec.tailTau, 0.012);
    // The tail enters 4 ms after the crack, and its level is scaled by 1.5 on top of spec.tail.
    MixInto(out, tail, 0.004, spec.tail * 1.5);

    // Drive acts on the mixed sum, so the crack, body, thump and tail saturate together rather
    // than separately.
    Drive(out, spec.drive);
    return out;
}

Signal Blast(const BlastSpec& spec, Random& rng) {
    const double size = spec.size;
    // The buffer is as long as the rumble layer, the longest one at 1.6 × size.
    Signal out = Silence(1.6 * size);

    Signal crack = Noise(0.01, rng);
    Filter(crack, Band::kHigh, 1200.0);
    Decay(crack, 0.0025, 0.0002);
    MixInto(out, crack, 0.0, 0.9);

    Signal body = Noise(1.2 * size, rng);
    Filter(body, Band::kLow, Glide(4500.0 * spec.brightness, 260.0, 0.8 * size), 0.8);
    Decay(body, 0.22 * size, 0.003);
    MixInto(out, body, 0.0, 1.8);

    Signal sub = Sine(1.0 * size, Glide(spec.subFromHz, spec.subToHz, 0.35 * size));
    Decay(sub, 0.3 * size, 0.004);
    MixInto(out, sub, 0.0, 1.0);

    Signal rumble = Noise(1.6 * size, rng);
    Filter(rumble, Band::kLow, 220.0, 0.7);
    // Running the same low-pass twice steepens its roll-off.
    Filter(rumble, Band::kLow, 220.0, 0.7);
    Decay(rumble, 0.42 * size, 0.03);
    MixInto(out, rumble, 0.0, 5.0);

    // Debris: sharp bits early and often, then fewer and softer.
    const int bits = static_cast<int>(40 * spec.debris * size);
    // The count truncates 40 × debris × size: 40 bits at the defaults, 66 for debris 1.5 and size
    // 1.1.
    for (int i = 0; i < bits; ++i) {
        // Squaring a uniform draw crowds the bits toward the start. Times fall between 0.03 s and
        // 0.03 + 1.1 × size.
        const double when = 0.03 + std::pow(rng.Uniform(), 2.0) * 1.1 * size;
        Signal bit = Noise(0.006, rng);
        Filter(bit, Band::kPass, rng.Range(1500.0, 5000.0), 1.5);
        Decay(bit, 0.0015, 0.0002);
        // Each bit's level also falls as exp(-when / (0.5 × size)). At size 1, a bit at 0.5 s is
        // scaled by about 0.37.
        MixInto(out, bit, when, rng.Range(0.1, 0.5) * std::exp(-when / (0.5 * size)));
    }

    Drive(out, 1.8);
    return out;
}

Signal Bell(double hz, double seconds, double tau) {
    // Partials of a small bell: a strong fundamental, a bright octave and a
    // few inharmonic ones that fade first.
    return Partials(seconds, hz,
                    {{1.0, 1.0, tau},
                     {2.0, 0.45, tau * 0.6},
                     {2.76, 0.25, tau * 0.35},
                     {4.07, 0.12, tau * 0.22},
                     {5.4, 0.06, tau * 0.15}});
}

Signal Click(double hz, double tau, Random& rng) {
    // The noise is eight time constants long, so the decay has nearly died out before the buffer
    // ends.
    Signal click = Noise(tau * 8.0, rng);
    Filter(click, Band::kPass, hz, 2.0);
    Decay(click, tau, 0.0001);
    return click;
}

// One octave is twelve semitones: NoteHz(12) is 880 Hz and NoteHz(19) is about 1318.5 Hz.
double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace grostan::gen::sfx
