#pragma once
// Voices: cries and groans made by formant synthesis, and the announcer's
// words spoken by espeak-ng and processed into a big arena voice.

#include <string>
#include <vector>

#include "sfx_dsp.h"

namespace grostan::gen::voice {

// Vowel colour of the vocal tract: the first three formants in Hz.
struct Vowel {
    double f1, f2, f3;
};
inline constexpr Vowel kA{730, 1090, 2440};    // "aa"
inline constexpr Vowel kAe{660, 1720, 2410};   // "a" as in "hat"
inline constexpr Vowel kUh{640, 1190, 2390};   // "uh"
inline constexpr Vowel kO{570, 840, 2410};     // "aw"
inline constexpr Vowel kU{300, 870, 2240};     // "oo"
inline constexpr Vowel kEr{490, 1350, 1690};   // "er"
inline constexpr Vowel kE{530, 1840, 2480};    // "eh"

// One cry: how long, the pitch and loudness over time, the vowel path,
// and how rough, breathy and large the voice is.
struct Cry {
    double seconds = 0.8;
    sfx::Curve pitch;                               // Hz
    sfx::Curve loudness;                            // 0..1
    std::vector<std::pair<double, Vowel>> vowels;   // (time, vowel), glided between
    double tract = 1.0;     // formant scale: below 1 a larger throat, above 1 smaller
    double breath = 0.08;   // aspiration noise
    double jitter = 0.02;   // random pitch wobble (fraction)
    double growl = 0.0;     // rough amplitude modulation depth 0..1
    double growlHz = 40.0;
    uint64_t seed = 1;
};

sfx::Signal SynthesizeCry(const Cry& cry);

// Speaks each word with espeak-ng (child processes in parallel, through a
// temporary folder, no network) and returns the raw speech of each word at
// our rate. Throws std::runtime_error when espeak-ng is missing or fails.
std::vector<sfx::Signal> SpeakWords(const std::vector<std::string>& words);

// The arena announcer's treatment: deeper, levelled, slightly driven, with a
// slap echo and a short hall.
sfx::Signal Announce(const sfx::Signal& speech);

}  // namespace grostan::gen::voice
