// Death cries of the four soldier kinds and the player's loss of a life.

#include <stdexcept>

#include "sfx_parts.h"
#include "sfx_recipes.h"
#include "voice.h"

namespace grostan::gen::sfx {

namespace {

using voice::Cry;

// Each kind has its own voice: a short shout, a high scream, a deep groan,
// and a winded two-part cry.
Cry CryOfKind(int kind) {
    // Any field a case leaves unset keeps the value a default-constructed Cry holds: kind 1 sets
    // no tract, and no kind sets every field.
    Cry cry;
    switch (kind) {
    case 1:
        // In every case the last pitch, loudness and vowel times equal cry.seconds, so the cry
        // reaches silence exactly at its end.
        cry.seconds = 0.65;
        cry.pitch = Points({{0.0, 175.0}, {0.08, 195.0}, {0.5, 120.0}, {0.65, 95.0}});
        cry.loudness = Points({{0.0, 0.0}, {0.03, 1.0}, {0.35, 0.8}, {0.65, 0.0}});
        cry.vowels = {{0.0, voice::kAe}, {0.25, voice::kA}, {0.65, voice::kUh}};
        cry.breath = 0.12;
        cry.jitter = 0.03;
        cry.growl = 0.35;
        cry.growlHz = 45.0;
        cry.seed = 301;
        break;
    case 2:
        cry.seconds = 0.85;
        cry.pitch = Points({{0.0, 290.0}, {0.1, 345.0}, {0.6, 255.0}, {0.85, 170.0}});
        cry.loudness = Points({{0.0, 0.0}, {0.05, 1.0}, {0.55, 0.85}, {0.85, 0.0}});
        cry.vowels = {{0.0, voice::kA}, {0.5, voice::kAe}, {0.85, voice::kE}};
        cry.tract = 0.92;
        cry.breath = 0.18;
        cry.jitter = 0.04;
        cry.growl = 0.2;
        cry.growlHz = 60.0;
        cry.seed = 302;
        break;
    case 3:
        cry.seconds = 1.0;
        cry.pitch = Points({{0.0, 108.0}, {0.2, 98.0}, {1.0, 68.0}});
        cry.loudness = Points({{0.0, 0.0}, {0.08, 1.0}, {0.6, 0.7}, {1.0, 0.0}});
        cry.vowels = {{0.0, voice::kO}, {0.45, voice::kU}, {1.0, voice::kEr}};
        cry.tract = 1.12;
        cry.breath = 0.1;
        cry.jitter = 0.03;
        cry.growl = 0.6;
        cry.growlHz = 32.0;
        cry.seed = 303;
        break;
    case 4:
        cry.seconds = 0.95;
        cry.pitch = Points({{0.0, 150.0}, {0.15, 128.0}, {0.3, 168.0}, {0.95, 85.0}});
        // Loudness dips to 0.04 between 0.18 and 0.28 s, splitting the cry in two. Pitch climbs
        // from 128 back to 168 Hz by 0.3 s, as the second part starts on a new vowel.
        cry.loudness = Points({{0.0, 0.0}, {0.02, 1.0}, {0.12, 0.9}, {0.18, 0.04}, {0.28, 0.04},
                               {0.33, 1.0}, {0.7, 0.6}, {0.95, 0.0}});
        cry.vowels = {{0.0, voice::kU}, {0.15, voice::kUh}, {0.3, voice::kA}, {0.95, voice::kO}};
        cry.tract = 1.05;
        cry.breath = 0.15;
        cry.jitter = 0.035;
        cry.growl = 0.3;
        cry.growlHz = 50.0;
        cry.seed = 304;
        break;
    default:
        // Any kind outside 1 to 4 throws std::invalid_argument, which passes out of DeathCry with
        // no sound made.
        throw std::invalid_argument("no cry for soldier kind " + std::to_string(kind));
    }
    return cry;
}

}  // namespace

Signal DeathCry(int kind) {
    Signal s = voice::SynthesizeCry(CryOfKind(kind));
    Filter(s, Band::Low, 8000.0);
    Reverb(s, 0.6, 0.5, 0.12);  // out in the open, some distance away
    // Quiet is measured against full scale, so samples below 0.001 are trimmed before normalizing,
    // however loud the cry's own peak is.
    return Finish(std::move(s), 0.001f, QuietOf::kFullScale);
}

Signal PlayerDeath() {
    Random rng(401);
    // The hit...
    Signal s = Noise(0.3, rng);
    Filter(s, Band::Low, 700.0, 1.0);
    Decay(s, 0.06, 0.001);
    // The gain is applied after the decay, so the hit starts at twice the noise level and falls
    // away within a few tenths of a second.
    Gain(s, 2.0);
    Signal thump = Sine(0.4, Glide(120.0, 38.0, 0.15));
    Decay(thump, 0.12, 0.002);
    MixInto(s, thump, 0.0, 1.0);

    // ...a groan close to the ear...
    Cry groan;
    groan.seconds = 0.9;
    groan.pitch = Points({{0.0, 150.0}, {0.15, 135.0}, {0.9, 78.0}});
    groan.loudness = Points({{0.0, 0.0}, {0.04, 1.0}, {0.5, 0.6}, {0.9, 0.0}});
    groan.vowels = {{0.0, voice::kUh}, {0.4, voice::kU}, {0.9, voice::kU}};
    groan.tract = 1.08;
    groan.growl = 0.45;
    groan.growlHz = 38.0;
    groan.breath = 0.14;
    groan.seed = 402;
    // The groan starts 0.05 s in, and MixInto lengthens s to hold its 0.9 s.
    MixInto(s, voice::SynthesizeCry(groan), 0.05, 0.6);

    // ...and the world sinks away.
    Signal fall = Saw(1.4, Glide(220.0, 55.0, 1.2));
    Filter(fall, Band::Low, Glide(1400.0, 200.0, 1.2), 1.2);
    Shape(fall, Points({{0.0, 0.0}, {0.1, 0.6}, {0.9, 0.4}, {1.4, 0.0}}));
    // The fall is 1.4 s long and starts at once, so s runs at least 1.4 s before Reverb adds
    // another second of tail.
    MixInto(s, fall, 0.0, 0.5);
    Reverb(s, 1.0, 0.6, 0.18);
    return Finish(std::move(s), 0.001f, QuietOf::kFullScale);
}

}  // namespace grostan::gen::sfx
