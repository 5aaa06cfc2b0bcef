// Menu ticks and clicks, and the chimes of the pause.

#include "sfx_parts.h"
#include "sfx_recipes.h"

namespace grostan::gen::sfx {

Signal ButtonHover() {
    Random rng(701);
    Signal s = Sine(0.05, Constant(3000.0));
    Decay(s, 0.006, 0.0005);
    Signal tick = Noise(0.01, rng);
    Filter(tick, Band::High, 4000.0);
    Decay(tick, 0.001, 0.0001);
    MixInto(s, tick, 0.0, 0.3);
    return Finish(std::move(s), 0.001f);
}

Signal ButtonClick() {
    Random rng(702);
    // Press and release of a firm switch.
    Signal s = Click(2500.0, 0.002, rng);
    Signal body = Sine(0.05, Glide(420.0, 160.0, 0.02));
    Decay(body, 0.01, 0.0005);
    MixInto(s, body, 0.0, 0.5);
    MixInto(s, Click(1800.0, 0.0015, rng), 0.03, 0.5);
    Reverb(s, 0.15, 0.3, 0.05);
    return Finish(std::move(s), 0.001f);
}

Signal PauseChime(bool down) {
    // Two soft bells a fourth apart: falling to pause, rising to resume.
    const double high = NoteHz(19);  // E6
    const double low = NoteHz(14);   // B5
    Signal s;
    MixInto(s, Bell(down ? high : low, 0.7, 0.2), 0.0, 0.7);
    MixInto(s, Bell(down ? low : high, 0.8, 0.25), 0.14, 0.8);
    Reverb(s, 0.6, 0.4, 0.15);
    return Finish(std::move(s), 0.001f);
}

}  // namespace grostan::gen::sfx
