// Bonus pick-ups, the balloon that carries them and the air strike.

#include <cmath>

#include "sfx_parts.h"
#include "sfx_recipes.h"

namespace grostan::gen::sfx {

namespace {

// Semitones from A4 of the notes used below.
constexpr int kC6 = 15, kE6 = 19, kG5 = 10, kG6 = 22, kC7 = 27, kE7 = 31, kG7 = 34;

}  // namespace

Signal BombCascade() {
    Random rng(501);
    // A string of charges going off across the field, each a little different.
    const double times[] = {0.0, 0.2, 0.37, 0.6, 0.86};
    const double sizes[] = {0.9, 0.7, 0.8, 0.65, 1.0};
    const double gains[] = {1.0, 0.75, 0.85, 0.65, 0.9};
    Signal s;
    for (int i = 0; i < 5; ++i) {
        BlastSpec spec;
        spec.size = sizes[i];
        spec.subFromHz = rng.Range(60.0, 85.0);
        spec.brightness = rng.Range(0.8, 1.2);
        MixInto(s, Blast(spec, rng), times[i], gains[i]);
    }
    Reverb(s, 1.6, 0.6, 0.18);
    return Finish(std::move(s), 0.0015f);
}

Signal HealingChime() {
    // A rising major arpeggio of soft bells over a shimmer.
    Signal s;
    const int notes[] = {kC6, kE6, kG6, kC7};
    for (int i = 0; i < 4; ++i) MixInto(s, Bell(NoteHz(notes[i]), 1.2, 0.4), 0.085 * i, 0.6 + 0.1 * i);
    Signal shimmer = Sine(1.2, Constant(NoteHz(kC7) * 2.0));
    Shape(shimmer, [](double t) { return 0.5 * (1.0 + std::sin(2.0 * kPi * 9.0 * t)) * std::exp(-t / 0.35) * std::min(1.0, t / 0.2); });
    MixInto(s, shimmer, 0.2, 0.12);
    Reverb(s, 1.2, 0.4, 0.25);
    return Finish(std::move(s), 0.0015f);
}

Signal ExtraLife() {
    // A quick game-like arpeggio climbing two octaves, the top note held with vibrato.
    Signal s;
    const int notes[] = {kG5, kC6, kE6, kG6, kC7, kE7};
    constexpr double kStep = 0.055;
    for (int i = 0; i < 6; ++i) {
        Signal n = Square(kStep + 0.01, Constant(NoteHz(notes[i])), 0.25);
        FadeIn(n, 0.002);
        FadeOut(n, 0.008);
        MixInto(s, n, kStep * i, 0.5);
    }
    const double top = NoteHz(kG7);
    Signal held = Square(0.45, [top](double t) { return top * (1.0 + 0.01 * std::sin(2.0 * kPi * 7.0 * t) * std::min(1.0, t / 0.1)); }, 0.5);
    FadeIn(held, 0.003);
    Decay(held, 0.2, 0.003);
    MixInto(s, held, kStep * 6, 0.5);
    Filter(s, Band::Low, 7000.0);
    Echo(s, 0.09, 0.3, 0.3);
    return Finish(std::move(s), 0.0015f);
}

Signal CashRegister() {
    Random rng(504);
    // The keys and the drawer...
    Signal s;
    MixInto(s, Click(2600.0, 0.004, rng), 0.0, 0.7);
    MixInto(s, Click(2200.0, 0.004, rng), 0.05, 0.6);
    Signal drawer = Sine(0.15, Glide(180.0, 90.0, 0.08));
    Decay(drawer, 0.03, 0.002);
    MixInto(s, drawer, 0.09, 0.6);
    MixInto(s, Click(1200.0, 0.006, rng), 0.09, 0.5);
    // ...the bell...
    MixInto(s, Bell(NoteHz(kC7), 1.0, 0.35), 0.12, 0.6);
    MixInto(s, Bell(NoteHz(kE7), 1.0, 0.3), 0.135, 0.45);
    // ...and the coins.
    for (int i = 0; i < 12; ++i) {
        const double when = 0.16 + rng.Uniform() * 0.55;
        const double hz = rng.Range(3800.0, 6500.0);
        const Signal coin = Partials(0.2, hz, {{1.0, 1.0, 0.05}, {1.48, 0.5, 0.03}, {2.13, 0.3, 0.02}});
        MixInto(s, coin, when, rng.Range(0.06, 0.15));
    }
    Reverb(s, 0.6, 0.4, 0.12);
    return Finish(std::move(s), 0.0015f);
}

Signal SkullOmen() {
    Random rng(505);
    // A low tritone of detuned saws swelling and sinking, over a dark gong.
    Signal s;
    const double roots[] = {55.0, 55.6, 77.8, 78.5};
    for (const double hz : roots) {
        Signal voice = Saw(1.9, Glide(hz, hz * 0.94, 1.9));
        MixInto(s, voice, 0.0, 0.3);
    }
    Filter(s, Band::Low, Points({{0.0, 200.0}, {0.5, 900.0}, {1.9, 150.0}}), 2.0);
    Shape(s, Points({{0.0, 0.0}, {0.25, 1.0}, {1.0, 0.7}, {1.9, 0.0}}));
    const Signal gong = Partials(2.0, 65.0, {{1.0, 1.0, 0.8}, {1.52, 0.6, 0.6}, {2.43, 0.4, 0.4}, {3.3, 0.25, 0.3}});
    MixInto(s, gong, 0.0, 0.5);
    Signal breath = Noise(1.6, rng);
    Filter(breath, Band::Pass, Glide(500.0, 250.0, 1.6), 3.0);
    Shape(breath, Points({{0.0, 0.0}, {0.4, 1.0}, {1.6, 0.0}}));
    MixInto(s, breath, 0.1, 0.3);
    Reverb(s, 2.0, 0.6, 0.3);
    return Finish(std::move(s), 0.0015f);
}

Signal ArtilleryWhistle() {
    Random rng(506);
    // A shell coming in: a whistle falling in pitch and growing louder.
    const Curve pitch = [](double t) { return 2500.0 * std::pow(0.3, t / 1.35) * (1.0 + 0.006 * std::sin(2.0 * kPi * 6.0 * t)); };
    // Heard at once: the whistle is already on its way when the bonus is shot.
    const Curve loud = Points({{0.0, 0.0}, {0.01, 0.12}, {0.1, 0.25}, {1.1, 1.0}, {1.3, 0.9}, {1.4, 0.0}});
    Signal s = Sine(1.4, pitch);
    Signal overtone = Sine(1.4, [&](double t) { return pitch(t) * 2.0; });
    MixInto(s, overtone, 0.0, 0.12);
    Signal air = Noise(1.4, rng);
    Filter(air, Band::Pass, pitch, 4.0);
    MixInto(s, air, 0.0, 0.35);
    Shape(s, loud);
    Reverb(s, 0.7, 0.5, 0.15);
    return Finish(std::move(s), 0.0015f);
}

Signal Reload() {
    Random rng(507);
    Signal s;
    // Bolt pulled back: a scrape, then the catch.
    Signal scrape = Noise(0.09, rng);
    Filter(scrape, Band::Pass, Glide(2000.0, 4200.0, 0.08), 2.0);
    Shape(scrape, Points({{0.0, 0.0}, {0.02, 1.0}, {0.09, 0.0}}));
    MixInto(s, scrape, 0.0, 0.4);
    MixInto(s, Click(3000.0, 0.0015, rng), 0.09, 1.0);
    MixInto(s, Partials(0.15, 1800.0, {{1.0, 1.0, 0.03}, {1.73, 0.6, 0.02}, {2.41, 0.4, 0.015}}), 0.09, 0.3);
    // Released: it slides home and slams.
    Signal slide = Noise(0.07, rng);
    Filter(slide, Band::Pass, Glide(4000.0, 2200.0, 0.06), 2.0);
    Shape(slide, Points({{0.0, 0.0}, {0.02, 1.0}, {0.07, 0.0}}));
    MixInto(s, slide, 0.28, 0.35);
    MixInto(s, Click(2200.0, 0.002, rng), 0.35, 1.0);
    Signal slam = Sine(0.1, Glide(220.0, 110.0, 0.04));
    Decay(slam, 0.025, 0.001);
    MixInto(s, slam, 0.35, 0.7);
    MixInto(s, Partials(0.2, 1300.0, {{1.0, 1.0, 0.04}, {2.2, 0.5, 0.03}, {3.1, 0.3, 0.02}}), 0.35, 0.3);
    Reverb(s, 0.3, 0.3, 0.1);
    return Finish(std::move(s), 0.0015f);
}

Signal BalloonPop() {
    Random rng(508);
    Signal s = Noise(0.12, rng);
    Filter(s, Band::High, 700.0);
    Decay(s, 0.01, 0.0002);
    Signal body = Sine(0.08, Glide(160.0, 80.0, 0.03));
    Decay(body, 0.015, 0.0005);
    MixInto(s, body, 0.0, 0.4);
    // The torn rubber flaps once.
    Signal flap = Noise(0.05, rng);
    Filter(flap, Band::Pass, 900.0, 3.0);
    Decay(flap, 0.01, 0.002);
    MixInto(s, flap, 0.03, 0.25);
    Reverb(s, 0.25, 0.3, 0.08);
    return Finish(std::move(s), 0.0015f);
}

Signal JetFlyBy() {
    Random rng(509);
    // A jet passing 60 m away at 150 m/s: pitch by the Doppler effect,
    // loudness by distance.
    constexpr double kPass = 1.15, kSpeed = 150.0, kDistance = 60.0, kSound = 340.0, kSeconds = 2.6;
    const auto range = [](double t) { return std::hypot(kSpeed * (t - kPass), kDistance); };
    const Curve doppler = [&](double t) {
        const double radial = kSpeed * kSpeed * (t - kPass) / range(t);
        return kSound / (kSound + radial);
    };
    const Curve loud = [&](double t) {
        const double edge = std::min({1.0, t / 0.04, (kSeconds - t) / 0.4});
        return std::pow(kDistance / range(t), 1.4) * std::max(0.0, edge);
    };

    Signal roar = Noise(kSeconds, rng);
    Filter(roar, Band::Low, [&](double t) { return 1600.0 * doppler(t); }, 0.8);
    Signal hiss = Noise(kSeconds, rng);
    Filter(hiss, Band::Pass, [&](double t) { return 3200.0 * doppler(t); }, 1.2);
    Signal whine = Sine(kSeconds, [&](double t) { return 2900.0 * doppler(t); });
    Signal whine2 = Sine(kSeconds, [&](double t) { return 4350.0 * doppler(t); });
    Signal s = roar;
    Gain(s, 1.5);
    MixInto(s, hiss, 0.0, 0.6);
    MixInto(s, whine, 0.0, 0.15);
    MixInto(s, whine2, 0.0, 0.07);
    Shape(s, loud);
    Reverb(s, 0.8, 0.6, 0.12);
    return Finish(std::move(s), 0.0015f);
}

}  // namespace grostan::gen::sfx
