// Gunfire, impacts and explosions.

#include <cmath>

#include "sfx_parts.h"
#include "sfx_recipes.h"

namespace grostan::gen::sfx {

namespace {

// A burst of `shots` rounds, `interval` apart with a little human unevenness.
Signal Burst(const ShotSpec& spec, int shots, double interval, Random& rng) {
    Signal out;
    for (int i = 0; i < shots; ++i) {
        // Each round copies the caller's spec, so its random variation starts from the caller's
        // values and does not build up across rounds.
        ShotSpec round = spec;
        // The body's opening tone varies by ±15% per round and the thump's start pitch by ±8%.
        round.bodyOpenHz *= rng.Range(0.85, 1.15);
        round.thumpFromHz *= rng.Range(0.92, 1.08);
        // The first round sits exactly at 0 so the burst starts with the sound; later rounds drift
        // by up to ±6 ms.
        const double when = i * interval + (i > 0 ? rng.Range(-0.006, 0.006) : 0.0);
        // Each round is mixed at a level between 0.85 and 1.0.
        MixInto(out, Shot(round, rng), when, rng.Range(0.85, 1.0));
    }
    return out;
}

}  // namespace

Signal PlayerShot() {
    Random rng(101);
    ShotSpec spec;
    Signal s = Shot(spec, rng);
    Reverb(s, 0.35, 0.5, 0.12);
    return Finish(std::move(s), 0.0015f);
}

Signal MissRicochet() {
    Random rng(102);
    // The bullet kicks up dirt...
    Signal s = Noise(0.25, rng);
    // The band-pass centre glides from 1400 Hz to 500 Hz over 0.08 s, darkening the dirt spray.
    Filter(s, Band::Pass, Glide(1400.0, 500.0, 0.08), 0.8);
    Decay(s, 0.045, 0.001);
    Signal thud = Sine(0.15, Glide(180.0, 70.0, 0.05));
    Decay(thud, 0.03, 0.001);
    MixInto(s, thud, 0.0, 0.5);

    // ...and whines off a stone, falling in pitch as it flies away.
    const Curve pitch = [](double t) { return (3300.0 * std::pow(0.42, t / 0.45)) * (1.0 + 0.012 * std::sin(2.0 * kPi * 31.0 * t)); };
    // The pitch curve is 3300 Hz × 0.42^(t / 0.45): 1386 Hz at 0.45 s, with a 1.2% vibrato at 31
    // Hz.
    Signal whine = Sine(0.5, pitch);
    Shape(whine, Points({{0.0, 0.0}, {0.015, 1.0}, {0.12, 0.55}, {0.5, 0.0}}));
    Signal air = Noise(0.5, rng);
    // The air noise's band-pass follows the same pitch curve at Q 6, so the hiss tracks the whine.
    Filter(air, Band::Pass, pitch, 6.0);
    Shape(air, Points({{0.0, 0.0}, {0.02, 1.0}, {0.5, 0.0}}));
    MixInto(whine, air, 0.0, 0.35);
    // The whine starts 25 ms after the impact.
    MixInto(s, whine, 0.025, 0.45);
    Reverb(s, 0.4, 0.4, 0.15);
    return Finish(std::move(s), 0.0015f);
}

Signal SmgBurst() {
    Random rng(103);
    ShotSpec spec;
    spec.crack = 0.6;
    spec.bodyOpenHz = 5500.0;
    spec.bodyCloseHz = 1300.0;
    spec.bodyTau = 0.02;
    spec.thump = 0.5;
    spec.thumpFromHz = 230.0;
    spec.thumpToHz = 95.0;
    spec.thumpTau = 0.025;
    spec.tail = 0.2;
    spec.tailTau = 0.06;
    // Five rounds 72 ms apart put the last one near 0.288 s, give or take 6 ms.
    Signal s = Burst(spec, 5, 0.072, rng);
    Filter(s, Band::Low, 7000.0);  // a little distance
    Reverb(s, 0.5, 0.5, 0.12);
    return Finish(std::move(s), 0.0015f);
}

Signal HeavyMachineGun() {
    Random rng(105);
    ShotSpec spec;
    spec.crack = 0.7;
    spec.bodyOpenHz = 4200.0;
    spec.bodyCloseHz = 500.0;
    spec.bodyTau = 0.045;
    spec.thump = 1.1;
    spec.thumpFromHz = 115.0;
    spec.thumpToHz = 40.0;
    spec.thumpTau = 0.07;
    spec.tail = 0.3;
    spec.tailTau = 0.15;
    spec.drive = 3.0;
    // Six rounds 105 ms apart make a slower, heavier rhythm than the SMG.
    Signal s = Burst(spec, 6, 0.105, rng);
    Filter(s, Band::Low, 6000.0);
    Reverb(s, 0.7, 0.5, 0.15);
    return Finish(std::move(s), 0.0015f);
}

Signal RocketLaunch() {
    Random rng(106);
    ShotSpec pop;
    pop.crack = 0.4;
    pop.bodyOpenHz = 3000.0;
    pop.bodyCloseHz = 400.0;
    pop.thumpFromHz = 120.0;
    pop.thumpToHz = 45.0;
    pop.thumpTau = 0.06;
    // A tail of zero leaves the surroundings to the motor and roar layers.
    pop.tail = 0.0;
    Signal s = Shot(pop, rng);

    // The motor: hiss that opens as it ignites and darkens as it flies off.
    Signal motor = Noise(1.4, rng);
    // The hiss's centre rises from 700 Hz at ignition to 2600 Hz at 0.25 s, then falls to 900 Hz
    // by 1.4 s.
    Filter(motor, Band::Pass, Points({{0.0, 700.0}, {0.25, 2600.0}, {1.4, 900.0}}), 0.9);
    Shape(motor, Points({{0.0, 0.0}, {0.06, 1.0}, {0.35, 0.8}, {1.4, 0.0}}));
    MixInto(s, motor, 0.02, 0.9);

    Signal roar = Noise(1.3, rng);
    Filter(roar, Band::Low, 260.0);
    Shape(roar, Points({{0.0, 0.0}, {0.05, 1.0}, {1.3, 0.0}}));
    MixInto(s, roar, 0.02, 1.6);

    // Crackle of the burning propellant.
    for (int i = 0; i < 70; ++i) {
        // Crackle times fall between 0.04 s and 0.94 s. They stay below 1, so the level factor 1 -
        // when stays positive.
        const double when = 0.04 + rng.Uniform() * 0.9;
        // The level fades linearly with time: a click at 0.9 s gets 0.25 × 0.1 = 0.025.
        MixInto(s, Click(rng.Range(2000.0, 6000.0), 0.0012, rng), when, 0.25 * (1.0 - when));
    }
    Reverb(s, 0.8, 0.5, 0.15);
    return Finish(std::move(s), 0.0015f);
}

Signal VehicleCannon() {
    Random rng(107);
    ShotSpec spec;
    spec.crack = 1.0;
    spec.bodyOpenHz = 5000.0;
    spec.bodyCloseHz = 300.0;
    spec.bodyTau = 0.08;
    spec.thump = 1.3;
    spec.thumpFromHz = 90.0;
    spec.thumpToHz = 28.0;
    spec.thumpTau = 0.18;
    spec.tail = 0.45;
    spec.tailTau = 0.35;
    spec.drive = 3.0;
    Signal s = Shot(spec, rng);
    // The breech rings briefly.
    Signal ring = Partials(0.4, 410.0, {{1.0, 1.0, 0.09}, {2.43, 0.6, 0.06}, {3.87, 0.3, 0.04}});
    // The breech ring enters 10 ms after the shot, quietly under it.
    MixInto(s, ring, 0.01, 0.08);
    Reverb(s, 1.3, 0.55, 0.22);
    return Finish(std::move(s), 0.0015f);
}

Signal ShellImpact() {
    Random rng(114);
    // The shell arrives: a short tearing rush...
    Signal s = Noise(0.22, rng);
    Filter(s, Band::Pass, Glide(3500.0, 900.0, 0.2), 1.2);
    // The rush swells to its peak at 0.17 s, just before the blast lands at 0.2 s.
    Shape(s, Points({{0.0, 0.0}, {0.17, 1.0}, {0.22, 0.3}}));
    Gain(s, 0.35);
    // ...and lands close by, throwing dirt around.
    BlastSpec blast;
    blast.size = 0.8;
    blast.subFromHz = 80.0;
    blast.debris = 1.4;
    blast.brightness = 0.8;
    MixInto(s, Blast(blast, rng), 0.2);
    for (int i = 0; i < 25; ++i) {
        // Dirt clods fall between 0.45 s and 1.25 s, after the blast's first crack.
        const double when = 0.45 + rng.Uniform() * 0.8;
        Signal clod = Noise(0.03, rng);
        Filter(clod, Band::Pass, rng.Range(300.0, 900.0), 1.0);
        Decay(clod, 0.008, 0.001);
        MixInto(s, clod, when, rng.Range(0.05, 0.2));
    }
    Reverb(s, 1.0, 0.6, 0.15);
    return Finish(std::move(s), 0.0015f);
}

Signal FleshHit() {
    Random rng(201);
    Signal s = Noise(0.2, rng);
    Filter(s, Band::Low, 900.0, 1.0);
    Decay(s, 0.035, 0.001);
    Gain(s, 1.8);
    Signal thud = Sine(0.2, Glide(140.0, 60.0, 0.07));
    Decay(thud, 0.06, 0.002);
    MixInto(s, thud, 0.0, 0.9);
    Signal squelch = Noise(0.15, rng);
    Filter(squelch, Band::Pass, Glide(1800.0, 450.0, 0.08), 3.0);
    Decay(squelch, 0.04, 0.004);
    // The squelch enters 8 ms after the impact.
    MixInto(s, squelch, 0.008, 0.6);
    Drive(s, 1.6);
    return Finish(std::move(s), 0.0015f);
}

Signal MetalHit() {
    Random rng(202);
    Signal s = Click(4000.0, 0.002, rng);
    Gain(s, 1.2);
    Signal clang = Partials(0.7, 620.0,
                            {{1.0, 1.0, 0.3},
                             {2.32, 0.8, 0.22},
                             {3.71, 0.6, 0.16},
                             {4.95, 0.45, 0.11},
                             {6.3, 0.3, 0.08},
                             {8.1, 0.2, 0.05}});
    MixInto(s, clang, 0.0, 0.35);
    Signal spark = Noise(0.1, rng);
    Filter(spark, Band::High, 5000.0);
    Decay(spark, 0.012, 0.0005);
    MixInto(s, spark, 0.0, 0.4);
    Reverb(s, 0.5, 0.3, 0.12);
    return Finish(std::move(s), 0.0015f);
}

Signal VehicleExplosion() {
    Random rng(208);
    BlastSpec spec;
    Signal s = Blast(spec, rng);
    Reverb(s, 1.4, 0.6, 0.18);
    return Finish(std::move(s), 0.0015f);
}

Signal TankExplosion() {
    Random rng(215);
    BlastSpec first;
    first.size = 1.4;
    first.subFromHz = 60.0;
    first.subToHz = 24.0;
    Signal s = Blast(first, rng);
    // The ammunition goes up a moment later.
    BlastSpec second;
    second.size = 1.1;
    second.subFromHz = 75.0;
    second.debris = 1.5;
    second.brightness = 1.2;
    // The ammunition blast lands 0.38 s after the first, at 0.85 of its level.
    MixInto(s, Blast(second, rng), 0.38, 0.85);
    // Pieces of armour clatter down.
    for (int i = 0; i < 7; ++i) {
        // Armour pieces fall between 0.7 s and 1.7 s, each at a pitch between 350 Hz and 900 Hz.
        const double when = 0.7 + rng.Uniform() * 1.0;
        const double hz = rng.Range(350.0, 900.0);
        Signal piece = Partials(0.35, hz, {{1.0, 1.0, 0.08}, {2.61, 0.6, 0.05}, {4.2, 0.4, 0.03}});
        MixInto(s, piece, when, rng.Range(0.03, 0.08));
    }
    Reverb(s, 1.8, 0.6, 0.2);
    return Finish(std::move(s), 0.0015f);
}

}  // namespace grostan::gen::sfx
