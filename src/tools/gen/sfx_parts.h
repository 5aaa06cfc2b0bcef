#pragma once
// Parts that several sound recipes share: gunshots, blasts, bells, clicks.

#include "sfx_dsp.h"

namespace grostan::gen::sfx {

// One gunshot: a bright crack, a noise body whose tone closes quickly, a low
// thump that drops in pitch, and a short tail of the surroundings.
struct ShotSpec {
    double crack = 0.8;
    double body = 1.0;
    double bodyOpenHz = 7000.0;   // the body's tone at the muzzle...
    double bodyCloseHz = 900.0;   // ...and after it has closed
    double bodyTau = 0.035;
    double thump = 0.9;
    double thumpFromHz = 160.0;
    double thumpToHz = 55.0;
    double thumpTau = 0.05;
    double tail = 0.25;
    double tailTau = 0.12;
    double drive = 2.5;
};
Signal Shot(const ShotSpec& spec, Random& rng);

// One explosion: a crack, a noise body that darkens, a sub-bass drop, a long
// rumble and flying debris. size scales lengths (1 = a vehicle).
struct BlastSpec {
    double size = 1.0;
    double subFromHz = 70.0;
    double subToHz = 28.0;
    double debris = 1.0;      // how much crackle and patter
    double brightness = 1.0;  // scales the body's opening tone
};
Signal Blast(const BlastSpec& spec, Random& rng);

// A struck bell or chime at a pitch; `seconds` long, ringing with decay tau.
Signal Bell(double hz, double seconds, double tau);

// A short mechanical click: a noise tick with a resonance at `hz`.
Signal Click(double hz, double tau, Random& rng);

// Frequency of a note counted in semitones from A4 (440 Hz).
double NoteHz(int semitonesFromA4);

}  // namespace grostan::gen::sfx
