// The four battlefields: opaque backgrounds and the scenery standing on
// them. A background keeps the bands where soldiers walk and machines drive
// as open ground; everything that stands up is a scenery picture, so the
// game can draw enemies in front of it or behind it.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "art_gameplay_props.h"
#include "assets/layout.h"

namespace grostan::gen::art {

namespace {

// The screen size from the layout; every background fills exactly kW x kH, and GroundAt and Depth
// treat kH as the bottom ground line.
constexpr int kW = layout::kScreenWidth, kH = layout::kScreenHeight;

// The colours of one battlefield. Horizon is the screen y where the sky gradient ends and the
// ground gradient begins.
struct SceneLook {
    double horizon;
    Rgb skyTop, skyLow, groundFar, groundNear;
    // Mixes the two ground colours by t = (y - horizon) / (kH - horizon), clamped to 0..1. A y on
    // the horizon gives groundFar, y = kH gives groundNear, and any y above the horizon also gives
    // groundFar. This uses the same endpoints as the gradient in Ground, so the result matches the
    // painted sand at that height.
    Rgb GroundAt(double y) const { return Mix(groundFar, groundNear, std::clamp((y - horizon) / (kH - horizon), 0.0, 1.0)); }
    // How big things are at this ground line, 1 at the bottom of the screen.
    double Depth(double y) const { return std::clamp((y - horizon) / (kH - horizon), 0.05, 1.0); }
};

// Each row holds horizon, skyTop, skyLow, groundFar and groundNear, in field order. AddScenes uses
// one index s for this table, kBackgrounds and layout::kScenes, so the rows must stay in scene
// order.
const SceneLook kLooks[4] = {
    {232, Hex(0x3f8fd8), Hex(0xcde9f5), Hex(0xeccf95), Hex(0xd7a25a)},
    {222, Hex(0x5aa6de), Hex(0xe6f3f2), Hex(0xe8cd98), Hex(0xd3a664)},
    {240, Hex(0x6f9dc8), Hex(0xf6c98a), Hex(0xe2b987), Hex(0xc79463)},
    {228, Hex(0x070b24), Hex(0x2a3470), Hex(0x6c6898), Hex(0x3e3a64)},
};

// ---- Background pieces.

void Sky(cairo_t* cr, const SceneLook& l) {
    // The sky runs 2 px below the horizon. Ground, painted later from the horizon down, overlaps
    // that strip, so no gap opens along the seam.
    cairo_rectangle(cr, 0, 0, kW, l.horizon + 2);
    LinearFill(cr, 0, 0, l.skyTop, 0, l.horizon, l.skyLow);
    cairo_fill(cr);
}

// Three glow discs are filled with alpha 0.18, largest first (radii 2.35r, 1.9r, 1.45r), so the
// glow builds up to three layers near the core. The opaque core goes on last. Scene 4 also uses
// this for its moon.
void Sun(cairo_t* cr, double x, double y, double r, Rgb core, Rgb glow) {
    for (int k = 3; k >= 1; --k) {
        Ellipse(cr, x, y, r * (1 + 0.45 * k), r * (1 + 0.45 * k));
        SetColor(cr, glow, 0.18);
        cairo_fill(cr);
    }
    Ellipse(cr, x, y, r, r);
    SetColor(cr, core);
    cairo_fill(cr);
}

// kPuffs holds {dx, dy, radius} for each puff, all scaled by k. The shade pass fills every puff.
// The light pass fills the same puffs lifted 3k and shrunk to 0.9, so a rim of shade is left along
// the underside.
void Cloud(cairo_t* cr, double x, double y, double k, Rgb light, Rgb shade) {
    static constexpr double kPuffs[][3] = {{-34, 4, 16}, {-14, -6, 20}, {10, -10, 22}, {32, -2, 17}, {48, 6, 12}, {-48, 8, 10}};
    // Clears any path left by the caller, so the first puff is not joined to stray geometry.
    cairo_new_path(cr);
    for (const auto& p : kPuffs) {
        // A new sub-path keeps each arc from being linked to the end of the one before.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * k, y + p[1] * k, p[2] * k, 0, 2 * M_PI);
    }
    SetColor(cr, shade);
    cairo_fill(cr);
    for (const auto& p : kPuffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * k, y + p[1] * k - 3 * k, p[2] * k * 0.9, 0, 2 * M_PI);
    }
    SetColor(cr, light);
    cairo_fill(cr);
}

// Flat-topped buttes along the horizon.
void Buttes(cairo_t* cr, double horizon, double height, Rgb color, uint64_t seed, double x0 = -20, double x1 = kW + 20) {
    Rng rng(seed);
    cairo_move_to(cr, x0, horizon + 2);
    double x = x0;
    // Each butte rises over `rise`, runs flat for `flat` (top jittered by 2 px), drops over
    // another `rise` to a low foot, then crosses `gap` to a valley point. x advances by
    // rise*2+flat+gap, for example 10+50+10+30 = 100, so the last butte can run past x1 before the
    // outline closes at x1.
    while (x < x1) {
        // Tops sit 25% to 100% of height above the horizon. With height 30, that is 7.5 to 30 px.
        const double top = horizon - height * rng.Uniform(0.25, 1.0);
        const double rise = rng.Uniform(8, 20), flat = rng.Uniform(20, 90), gap = rng.Uniform(10, 70);
        cairo_line_to(cr, x + rise, top);
        cairo_line_to(cr, x + rise + flat, top + rng.Uniform(-2, 2));
        cairo_line_to(cr, x + rise * 2 + flat, horizon - height * rng.Uniform(0.05, 0.2));
        x += rise * 2 + flat + gap;
        cairo_line_to(cr, x, horizon - height * rng.Uniform(0.0, 0.15));
    }
    cairo_line_to(cr, x1, horizon + 2);
    cairo_close_path(cr);
    SetColor(cr, color);
    cairo_fill(cr);
}

// Soft mountain ridge.
void Ridge(cairo_t* cr, double horizon, double height, Rgb color, uint64_t seed, int bumps) {
    Rng rng(seed);
    cairo_move_to(cr, -10, horizon + 2);
    // The ridge starts at 30% of the height, at x = -10, so its left end is already off screen.
    double prevX = -10, prevY = horizon - height * 0.3;
    cairo_line_to(cr, prevX, prevY);
    for (int i = 1; i <= bumps; ++i) {
        const double x = -10 + (kW + 20.0) * i / bumps;
        const double y = horizon - height * rng.Uniform(0.3, 1.0);
        // Both control points sit at the segment's mid-x, one at the previous height and one at
        // the new one. The tangent is therefore flat at every peak and dip, and the crests come
        // out rounded.
        cairo_curve_to(cr, prevX + (x - prevX) * 0.5, prevY, prevX + (x - prevX) * 0.5, y, x, y);
        prevX = x, prevY = y;
    }
    cairo_line_to(cr, kW + 10, horizon + 2);
    cairo_close_path(cr);
    SetColor(cr, color);
    cairo_fill(cr);
}

// Spans from the horizon to the bottom edge with the same far and near colours that GroundAt
// mixes. Everything drawn on the ground later is painted over this.
void Ground(cairo_t* cr, const SceneLook& l) {
    cairo_rectangle(cr, 0, l.horizon, kW, kH - l.horizon);
    LinearFill(cr, 0, l.horizon, l.groundFar, 0, kH, l.groundNear);
    cairo_fill(cr);
}

// Pebbles and specks, growing towards the viewer.
void Pebbles(cairo_t* cr, const SceneLook& l, double y0, double y1, int count, uint64_t seed, double size = 1.0) {
    // Size follows d = Depth(y) * size, and the radius is U(0.8, 2.6) * (0.5 + d). At the bottom
    // with size 1, r falls between 1.2 and 3.9. At the horizon, Depth clamps to 0.05, so r is at
    // most 1.43.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double y = rng.Uniform(y0, y1), x = rng.Uniform(0, kW);
        const double d = l.Depth(y) * size;
        const double r = rng.Uniform(0.8, 2.6) * (0.5 + d);
        const Rgb g = l.GroundAt(y);
        Ellipse(cr, x, y, r * 1.3, r * 0.7);
        SetColor(cr, Shade(g, rng.Uniform(0.6, 0.85)));
        cairo_fill(cr);
        // Only pebbles wider than 1.6 get the lighter highlight, offset up and to the left.
        // Pebbles at the horizon never reach that size.
        if (r > 1.6) {
            Ellipse(cr, x - r * 0.3, y - r * 0.25, r * 0.6, r * 0.3);
            SetColor(cr, Shade(g, 1.12));
            cairo_fill(cr);
        }
    }
}

// Long wind ripples in the sand.
void Ripples(cairo_t* cr, const SceneLook& l, double y0, double y1, int count, uint64_t seed) {
    // Ripples may start up to 100 px left of the screen, so some enter from the left edge. Their
    // length and line width grow with depth by the factor 0.4 + Depth(y).
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double y = rng.Uniform(y0, y1), x = rng.Uniform(-100, kW);
        const double len = rng.Uniform(80, 260) * (0.4 + l.Depth(y));
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 4 * l.Depth(y), x + len * 0.7, y + 3 * l.Depth(y), x + len, y);
        SetColor(cr, Shade(l.GroundAt(y), 1.1));
        cairo_set_line_width(cr, 1.2 + 2 * l.Depth(y));
        // Preserving the curve lets the darker, thinner second stroke reuse it.
        cairo_stroke_preserve(cr);
        cairo_translate(cr, 0, 1.5 + 1.5 * l.Depth(y));
        SetColor(cr, Shade(l.GroundAt(y), 0.9));
        cairo_set_line_width(cr, 0.8 + 1.2 * l.Depth(y));
        cairo_stroke(cr);
        cairo_identity_matrix(cr);
    }
}

void Tufts(cairo_t* cr, const SceneLook& l, double y0, double y1, int count, uint64_t seed, Rgb color) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double y = rng.Uniform(y0, y1), x = rng.Uniform(0, kW), d = l.Depth(y);
        for (int b = -2; b <= 2; ++b) {
            cairo_move_to(cr, x + b * 1.5 * d, y);
            cairo_line_to(cr, x + b * 3.5 * d, y - (7 - std::abs(b)) * 1.6 * d);
        }
        SetColor(cr, color);
        cairo_set_line_width(cr, 0.8 + 1.0 * d);
        cairo_stroke(cr);
    }
}

// A horizontal band of road with ragged edges; returns nothing, paints in place.
void RoadBand(cairo_t* cr, double y0, double y1, Rgb far, Rgb near, Rgb edge, uint64_t seed) {
    // The top edge is sampled every 20 px left to right with ±2 px jitter, and the bottom edge
    // right to left with ±2.5 px. Both edges run past the screen sides, so the ragged band covers
    // the full width.
    Rng rng(seed);
    cairo_move_to(cr, -5, y0);
    for (double x = 0; x <= kW + 20; x += 20) cairo_line_to(cr, x, y0 + rng.Uniform(-2, 2));
    for (double x = kW + 20; x >= -20; x -= 20) cairo_line_to(cr, x, y1 + rng.Uniform(-2.5, 2.5));
    cairo_close_path(cr);
    LinearFill(cr, 0, y0, far, 0, y1, near);
    // The same outline is kept after the fill, so the edge colour is stroked along it.
    cairo_fill_preserve(cr);
    SetColor(cr, edge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Each 40 px span is a cubic that ends back on y, with control points jittered by ±amplitude.
// Spans therefore join on the line and wobble only in between.
void Ruts(cairo_t* cr, double y, double amplitude, double width, Rgb color, uint64_t seed) {
    Rng rng(seed);
    cairo_move_to(cr, -10, y);
    for (double x = -10; x < kW + 40; x += 40) cairo_curve_to(cr, x + 13, y + rng.Uniform(-amplitude, amplitude), x + 27, y + rng.Uniform(-amplitude, amplitude), x + 40, y);
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The radial pattern runs from a circle of radius 0.45kH to one of 0.95kH, both centred at (kW/2,
// 0.45kH). Alpha goes from 0 inside the inner circle to `alpha` at the outer one. Cairo pads
// gradients by default, so the corners beyond the outer circle get the full alpha.
void Vignette(cairo_t* cr, Rgb color, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(kW / 2.0, kH * 0.45, kH * 0.45, kW / 2.0, kH * 0.45, kH * 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, alpha);
    cairo_set_source(cr, p);
    // cairo_set_source holds its own reference to the pattern, so releasing ours here does not end
    // it before the paint.
    cairo_pattern_destroy(p);
    cairo_paint(cr);
}

// ---- The four backgrounds.

void PaintScene1(cairo_t* cr) {
    // The steps run back to front: sky, sun, clouds, far land, ground, details on the ground, and
    // finally the vignette over everything.
    const SceneLook& l = kLooks[0];
    Sky(cr, l);
    Sun(cr, 585, 88, 24, Hex(0xfff6c8), Hex(0xfff0a0));
    Cloud(cr, 150, 78, 1.0, Hex(0xffffff), Hex(0xc4dcea));
    Cloud(cr, 390, 130, 0.6, Hex(0xf6fbfd), Hex(0xc4dcea));
    Cloud(cr, 730, 160, 0.5, Hex(0xf6fbfd), Hex(0xc8dde8));
    Ridge(cr, l.horizon, 34, Hex(0xb7b3c4), 5, 7);
    Buttes(cr, l.horizon, 30, Hex(0xcfa77a), 6);
    // A far village on the horizon.
    Rng rng(8);
    // Houses step 9 to 16 px but are 8 to 14 px wide, so they overlap or touch. Each one reaches 2
    // px below the horizon, and Ground later covers that strip.
    for (double x = 420; x < 560; x += rng.Uniform(9, 16)) {
        const double hgt = rng.Uniform(6, 14), wid = rng.Uniform(8, 14);
        cairo_rectangle(cr, x, l.horizon - hgt, wid, hgt + 2);
        SetColor(cr, Hex(0xd7bd95));
        cairo_fill(cr);
        cairo_rectangle(cr, x + wid * 0.3, l.horizon - hgt * 0.6, 2, 2.5);
        SetColor(cr, Hex(0xa98a66));
        cairo_fill(cr);
    }
    // Two 28 px posts with a 19 x 9 block on top, all in one path and filled once.
    cairo_rectangle(cr, 532, l.horizon - 30, 2, 28);
    cairo_rectangle(cr, 541, l.horizon - 30, 2, 28);
    cairo_rectangle(cr, 528, l.horizon - 38, 19, 9);
    SetColor(cr, Hex(0xb9a58c));
    cairo_fill(cr);
    Ground(cr, l);
    // The road band is 300 to 376. Ripples stay above it (to 300) and below it (from 384), so the
    // road surface keeps only its ruts and small pebbles.
    Ripples(cr, l, l.horizon + 6, 300, 26, 11);
    RoadBand(cr, 300, 376, Hex(0xd9b27a), Hex(0xcaa068), Hex(0xc09460), 12);
    // The seed 13 + y gives each rut its own wobble: 329, 339, 360 and 370.
    for (const double y : {316.0, 326.0, 347.0, 357.0}) Ruts(cr, y, 1.5, 2.2, Hex(0xb58a55), 13 + static_cast<int>(y));
    Pebbles(cr, l, 300, 376, 60, 14, 0.6);
    Ripples(cr, l, 384, 600, 22, 15);
    Pebbles(cr, l, l.horizon + 4, 300, 60, 16, 0.6);
    Pebbles(cr, l, 380, 600, 150, 17);
    Tufts(cr, l, 390, 590, 14, 18, Hex(0x9a8a3c));
    Vignette(cr, Hex(0x6b4a26), 0.25);
}

// Same back-to-front order as scene 1. The taller grey ridge goes first, so the lower sandy ridge
// covers its foot.
void PaintScene2(cairo_t* cr) {
    const SceneLook& l = kLooks[1];
    Sky(cr, l);
    Sun(cr, 170, 70, 22, Hex(0xfffbe6), Hex(0xfff6c0));
    Cloud(cr, 330, 60, 0.9, Hex(0xffffff), Hex(0xcfe2ec));
    Cloud(cr, 560, 110, 0.75, Hex(0xffffff), Hex(0xcfe2ec));
    Cloud(cr, 90, 150, 0.55, Hex(0xffffff), Hex(0xd4e5ec));
    Ridge(cr, l.horizon, 40, Hex(0xc2bfcc), 21, 6);
    Ridge(cr, l.horizon, 18, Hex(0xcdb798), 22, 9);
    // Far hangars and a fence.
    for (int k = 0; k < 3; ++k) {
        // Three arched sheds, 44 px wide and 52 px apart. Both control points of the roof curve
        // sit 24 px above the horizon, so the arch peaks at (-10 - 72 - 72 - 10) / 8 = -20.5, that
        // is 20.5 px above it. Each shed has a 16 x 10 dark door.
        const double x = 560 + k * 52;
        cairo_move_to(cr, x, l.horizon + 1);
        cairo_line_to(cr, x, l.horizon - 10);
        cairo_curve_to(cr, x, l.horizon - 24, x + 44, l.horizon - 24, x + 44, l.horizon - 10);
        cairo_line_to(cr, x + 44, l.horizon + 1);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xa9adb0));
        cairo_fill(cr);
        cairo_rectangle(cr, x + 14, l.horizon - 9, 16, 10);
        SetColor(cr, Hex(0x6a6f72));
        cairo_fill(cr);
    }
    Ground(cr, l);
    // The oasis: a pond ringed by palms on the horizon.
    Ellipse(cr, 250, l.horizon + 14, 170, 12);
    LinearFill(cr, 0, l.horizon + 2, Hex(0x5fb0d0), 0, l.horizon + 26, Hex(0x3b86b0));
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) {
        // Six short glints, 30 px long, with every other one 5 px lower.
        cairo_move_to(cr, 130 + k * 40, l.horizon + 10 + (k % 2) * 5);
        cairo_line_to(cr, 160 + k * 40, l.horizon + 10 + (k % 2) * 5);
        SetColor(cr, Hex(0xbfe6f2));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    Rng rng(23);
    // Far palms are spaced 16 to 34 px apart. Each trunk stands 18 to 34 px tall and leans up to 4
    // px.
    for (double x = 70; x < 440; x += rng.Uniform(16, 34)) {
        const double h = rng.Uniform(18, 34), lean = rng.Uniform(-4, 4);
        cairo_move_to(cr, x, l.horizon + 4);
        cairo_line_to(cr, x + lean, l.horizon - h);
        SetColor(cr, Hex(0x6b5a3a));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int f = 0; f < 5; ++f) {
            // Five fronds at angles from -π to 0 in steps of π/4, that is left, up-left, up,
            // up-right and right in screen y. Each frond ends 6·sin(a)+5 from the crown's height,
            // so the level fronds droop 5 px.
            const double a = -M_PI + f * M_PI / 4;
            cairo_move_to(cr, x + lean, l.horizon - h);
            QuadTo(cr, x + lean + std::cos(a) * 9, l.horizon - h + std::sin(a) * 9 - 3, x + lean + std::cos(a) * 14,
                          l.horizon - h + std::sin(a) * 6 + 5);
            SetColor(cr, Hex(0x4f7a3a));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    Tufts(cr, l, l.horizon + 20, 290, 30, 24, Hex(0x7a9a44));
    // Runway across the field.
    RoadBand(cr, 292, 374, Hex(0x9a958c), Hex(0x85817a), Hex(0x6e6a64), 25);
    for (const double y : {298.0, 368.0}) {
        cairo_rectangle(cr, 0, y - 1.5, kW, 3);
        SetColor(cr, Hex(0xe9e4d6));
        cairo_fill(cr);
    }
    for (double x = -10; x < kW; x += 70) {
        cairo_rectangle(cr, x, 331, 42, 4);
        SetColor(cr, Hex(0xf2eee2));
        cairo_fill(cr);
    }
    Ruts(cr, 316, 2, 3, Hex(0x56524c), 26);
    Ruts(cr, 352, 2, 3.5, Hex(0x5e5a54), 27);
    Rng cracks(28);
    for (int i = 0; i < 16; ++i) {
        double x = cracks.Uniform(0, kW), y = cracks.Uniform(302, 366);
        cairo_move_to(cr, x, y);
        // Each call argument updates a different variable, so x and y each advance three times.
        // The x steps of -8 to 12 px make cracks drift to the right.
        for (int k = 0; k < 3; ++k) cairo_line_to(cr, x += cracks.Uniform(-8, 12), y += cracks.Uniform(-3, 3));
        SetColor(cr, Hex(0x625e58));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Sand blown over the runway edge.
    Rng drift(29);
    for (int i = 0; i < 9; ++i) {
        const double x = drift.Uniform(0, kW);
        Ellipse(cr, x, 372, drift.Uniform(20, 50), drift.Uniform(3, 6));
        // Drifts are centred on the runway's near edge and filled with the sand colour at y 380,
        // below the runway, so they read as sand spilling onto it.
        SetColor(cr, l.GroundAt(380));
        cairo_fill(cr);
    }
    // Runway lights along the near edge.
    for (double x = 40; x < kW; x += 150) {
        // One light every 150 px from x = 40: a dark post from 376 to 384 with a blue cap at its
        // top.
        cairo_rectangle(cr, x - 1.5, 376, 3, 8);
        SetColor(cr, kInk);
        cairo_fill(cr);
        Ellipse(cr, x, 376, 3.5, 3);
        SetColor(cr, Hex(0x4aa3e0));
        cairo_fill(cr);
    }
    Ripples(cr, l, 392, 600, 20, 30);
    Pebbles(cr, l, 385, 600, 130, 31);
    Tufts(cr, l, 390, 590, 22, 32, Hex(0x6f9a3c));
    Vignette(cr, Hex(0x5b4a2a), 0.22);
}

// The sun sits at 196, just 44 px above the 240 horizon. The far road lies 18 to 30 px below the
// horizon, and the highway runs 298 to 376 with yellow dashes every 64 px, pale edge lines at 303
// and 371, and darker patches.
void PaintScene3(cairo_t* cr) {
    const SceneLook& l = kLooks[2];
    Sky(cr, l);
    Sun(cr, 160, 196, 36, Hex(0xffe7a8), Hex(0xffb060));
    Cloud(cr, 420, 90, 0.9, Hex(0xffe3c2), Hex(0xd8a68a));
    Cloud(cr, 700, 140, 0.6, Hex(0xffe3c2), Hex(0xd8a68a));
    Ridge(cr, l.horizon, 46, Hex(0xc0886a), 41, 5);
    Buttes(cr, l.horizon, 24, Hex(0xb8785a), 42);
    Ground(cr, l);
    // Far road to the horizon's edge and the highway in front.
    RoadBand(cr, l.horizon + 18, l.horizon + 30, Hex(0x8a7a6c), Hex(0x80705f), Hex(0x7a6a5a), 43);
    RoadBand(cr, 298, 376, Hex(0x67625e), Hex(0x57534f), Hex(0x3f3b38), 44);
    for (double x = -20; x < kW; x += 64) {
        cairo_rectangle(cr, x, 335, 36, 4);
        SetColor(cr, Hex(0xf0c02a));
        cairo_fill(cr);
    }
    for (const double y : {303.0, 371.0}) {
        cairo_rectangle(cr, 0, y - 1, kW, 2.5);
        SetColor(cr, Hex(0xd9d2c2));
        cairo_fill(cr);
    }
    Rng patches(45);
    for (int i = 0; i < 10; ++i) {
        RoundRect(cr, patches.Uniform(0, kW), patches.Uniform(308, 360), patches.Uniform(20, 50), patches.Uniform(5, 10), 3);
        SetColor(cr, Hex(0x4c4845));
        cairo_fill(cr);
    }
    // Telephone poles along the far verge.
    for (double x = 30; x < kW; x += 190) {
        // Poles stand every 190 px from x = 30, from 228 to 296, with a crossbar at 234.
        cairo_rectangle(cr, x - 1.5, 228, 3, 68);
        SetColor(cr, Hex(0x5a4030));
        cairo_fill(cr);
        cairo_rectangle(cr, x - 9, 234, 18, 2.5);
        cairo_fill(cr);
    }
    for (const double dy : {0.0, 6.0}) {
        cairo_move_to(cr, -10, 236 + dy);
        // Each span is a cubic from the previous pole to this one's top at 235+dy, with both
        // control points at 248+dy. At mid-span it sags to (235 + 3·248 + 3·248 + 235) / 8 =
        // 244.75, about 10 px down. The loop runs to kW+200, so the last span leaves the screen.
        for (double x = 30; x < kW + 200; x += 190) cairo_curve_to(cr, x - 120, 248 + dy, x - 70, 248 + dy, x, 235 + dy);
        SetColor(cr, Hex(0x3a2a22));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Gravel lot with oil stains and tyre tracks.
    Rng stains(46);
    for (int i = 0; i < 7; ++i) {
        Ellipse(cr, stains.Uniform(40, 760), stains.Uniform(400, 580), stains.Uniform(10, 22), stains.Uniform(3, 6));
        SetColor(cr, Hex(0x8f6a48));
        cairo_fill(cr);
    }
    // An amplitude of 8, against 1.5 on the road, makes these tracks waver across the lot. Their
    // seeds are 467 and 479.
    for (const double y : {420.0, 432.0}) Ruts(cr, y, 8, 2.5, Hex(0xa97c52), 47 + static_cast<int>(y));
    Pebbles(cr, l, 380, 600, 260, 48);
    Pebbles(cr, l, l.horizon + 2, 296, 80, 49, 0.5);
    Tufts(cr, l, 384, 590, 12, 50, Hex(0xa08a40));
    // Dusty haze over the distance.
    cairo_rectangle(cr, 0, l.horizon - 60, kW, 120);
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, l.horizon - 60, 0, l.horizon + 60);
    cairo_pattern_add_color_stop_rgba(haze, 0, 1, 0.85, 0.6, 0);
    cairo_pattern_add_color_stop_rgba(haze, 0.5, 1, 0.85, 0.6, 0.3);
    cairo_pattern_add_color_stop_rgba(haze, 1, 1, 0.85, 0.6, 0);
    cairo_set_source(cr, haze);
    cairo_pattern_destroy(haze);
    cairo_fill(cr);
    Vignette(cr, Hex(0x6b3a1e), 0.28);
}

void PaintScene4(cairo_t* cr) {
    const SceneLook& l = kLooks[3];
    Sky(cr, l);
    Rng stars(61);
    // Stars stay at least 20 px above the horizon. When stars.Below(5) gives 0 the star is warm,
    // otherwise bluish. Only stars with r above 1.3 (of at most 1.4) get the 8 px cross.
    for (int i = 0; i < 170; ++i) {
        const double x = stars.Uniform(0, kW), y = stars.Uniform(0, l.horizon - 20);
        const double r = stars.Uniform(0.5, 1.4);
        Ellipse(cr, x, y, r, r);
        SetColor(cr, stars.Below(5) == 0 ? Hex(0xffe6a8) : Hex(0xe8ecff));
        cairo_fill(cr);
        if (r > 1.3) {
            cairo_move_to(cr, x - 4, y);
            cairo_line_to(cr, x + 4, y);
            cairo_move_to(cr, x, y - 4);
            cairo_line_to(cr, x, y + 4);
            SetColor(cr, Hex(0xcfd8ff));
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
        }
    }
    // Moon.
    Sun(cr, 270, 92, 30, Hex(0xf4efd6), Hex(0xb8c4ff));
    // Craters on the moon disc, each as {x, y, radius}.
    for (const auto& c : {std::array<double, 3>{262, 84, 6}, {281, 101, 4.5}, {276, 80, 3}, {257, 103, 3.5}}) {
        Ellipse(cr, c[0], c[1], c[2], c[2]);
        SetColor(cr, Hex(0xd9d2b4));
        cairo_fill(cr);
    }
    // Green glow of the crash.
    cairo_pattern_t* glow = cairo_pattern_create_radial(110, 300, 10, 110, 300, 260);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.45, 1, 0.55, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.45, 1, 0.55, 0);
    cairo_set_source(cr, glow);
    cairo_pattern_destroy(glow);
    cairo_paint(cr);
    Buttes(cr, l.horizon, 40, Hex(0x2c2850), 62);
    Ground(cr, l);
    // Canyon walls.
    auto wall = [&](std::initializer_list<Pt> pts, uint64_t seed) {
        Polygon(cr, pts);
        LinearFill(cr, 0, 0, Hex(0x4a3560), 0, 330, Hex(0x2a2040));
        cairo_fill_preserve(cr);
        StrokeInk(cr, 2.0, Hex(0x140f22));
        Rng rng(seed);
        for (int k = 0; k < 9; ++k) {
            const double y = 30 + k * 30 + rng.Uniform(-6, 6);
            cairo_save(cr);
            Polygon(cr, pts);
            cairo_clip(cr);
            cairo_move_to(cr, -10, y);
            cairo_curve_to(cr, 200, y + rng.Uniform(-10, 10), 600, y + rng.Uniform(-10, 10), kW + 10, y);
            SetColor(cr, Hex(0x5d4576));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    };
    // The left wall hugs x = 0 from y 40 to 262 and reaches in to x = 150. The right wall is built
    // the same way against kW.
    wall({{0, 40}, {40, 48}, {58, 100}, {96, 118}, {110, 190}, {150, 236}, {150, 250}, {0, 262}}, 63);
    wall({{kW, 70}, {770, 74}, {752, 120}, {724, 136}, {712, 200}, {690, 238}, {690, 252}, {kW, 262}}, 64);
    // The furrow the saucer ploughed: a dark trough between two banks of thrown-up sand.
    cairo_move_to(cr, 190, 350);
    cairo_curve_to(cr, 320, 336, 440, 338, 570, 353);
    cairo_curve_to(cr, 440, 357, 320, 366, 190, 378);
    cairo_close_path(cr);
    LinearFill(cr, 0, 338, Hex(0x17142c), 0, 378, Hex(0x2c2750));
    cairo_fill(cr);
    // Each bank retraces one edge of the trough, both from left to right. The lower bank is
    // lighter and thicker, 4 px against 3 px.
    for (const double side : {0.0, 1.0}) {
        cairo_move_to(cr, 190, side ? 378 : 350);
        if (side)
            cairo_curve_to(cr, 320, 366, 440, 357, 570, 353);
        else
            cairo_curve_to(cr, 320, 336, 440, 338, 570, 353);
        SetColor(cr, side ? Hex(0x8a86b8) : Hex(0x7a76a8));
        cairo_set_line_width(cr, side ? 4 : 3);
        cairo_stroke(cr);
    }
    Rng shards(65);
    for (int i = 0; i < 12; ++i) {
        // Twelve green shards are scattered across the furrow, x 230 to 560 and y 335 to 380.
        const double x = shards.Uniform(230, 560), y = shards.Uniform(335, 380);
        Star(cr, x, y, shards.Uniform(2, 4), 1, 4, shards.Uniform(0, 1));
        SetColor(cr, Hex(0x8dffb0));
        cairo_fill(cr);
    }
    // Moonlit boulders on the far flats.
    Rng rocks(70);
    for (int i = 0; i < 7; ++i) {
        const double x = 160 + i * 80 + rocks.Uniform(-20, 20), y = l.horizon + rocks.Uniform(8, 40);
        // Boulders are spaced about 80 px apart from x = 160. Their radius 6 + 10·Depth·U(0.7,
        // 1.3) is never below 6.35, because Depth is never below 0.05.
        const double r = 6 + 10 * l.Depth(y) * rocks.Uniform(0.7, 1.3);
        Polygon(cr, {{x - r, y}, {x - r * 0.7, y - r * 0.8}, {x + r * 0.1, y - r}, {x + r * 0.8, y - r * 0.6}, {x + r, y}});
        // The diagonal gradient lights each rock from its top-left.
        LinearFill(cr, x - r, y - r, Hex(0x7e7aa8), x + r, y, Hex(0x3a3660));
        cairo_fill_preserve(cr);
        StrokeInk(cr, 1.2, Hex(0x1a1630));
    }
    Ripples(cr, l, l.horizon + 8, 330, 24, 66);
    Ripples(cr, l, 390, 600, 20, 67);
    Pebbles(cr, l, 385, 600, 170, 68);
    Pebbles(cr, l, l.horizon + 4, 380, 70, 69, 0.6);
    // The strongest vignette of the four scenes, 0.45, darkens the night scene's edges.
    Vignette(cr, Hex(0x05040f), 0.45);
}

// ---- Scenery, keyed by name; each painter gets its cell size and the ground colour under it.

using PropPainter = std::function<void(cairo_t* cr, double w, double h, Rgb ground)>;
// The cell size in pixels; the sprite is created at this size, and paint receives the same w and h
// back.
struct Prop {
    int w, h;
    PropPainter paint;
};

// For a 30 x 40 cell, the shadow is centred at x 16.5 with radii 16.5 x 3, and the barrel is 26 x
// 38 with its bottom at h-2. At night the tint covers the whole cell. Variant 2's green disc is
// filled after the tint so it stays bright.
PropPainter Barrel(Rgb color, int variant, bool night) {
    return [=](cairo_t* cr, double w, double h, Rgb ground) {
        GroundShadow(cr, w * 0.55, h - 1, w * 0.55, 3, ground);
        PaintBarrel(cr, 1, h - 2, w - 4, h - 2, color, variant);
        if (night) {
            NightTint(cr, w, h);
            if (variant == 2) {
                Ellipse(cr, w * 0.43, h * 0.5, w * 0.16, w * 0.16);
                SetColor(cr, Hex(0xb8ff7a));
                cairo_fill(cr);
            }
        }
    };
}

// Every field is copied into Wreck's painter, so changing a WreckLook after passing it does not
// affect props already made.
struct WreckLook {
    double yaw = 0.3, elevation = 0.2;
    // Also sets each smoke column's width, at 0.8 times this value. Zero gives no smoke.
    double smoke = 0;                // room kept above the machine for its smoke
    std::vector<Vec3> flames;        // model points that burn
    Vec3 buried;                     // model point pushed into a sand heap (unused when zero)
    Mat3 tilt;                       // how the wreck came to rest
    bool burnt = true;
    bool night = false;
};

// Paints in this order: shadow first, under the machine. Then the model, built fresh on each call
// and tilted, is fitted below `smoke` px of headroom. Next come burn marks, the sand heap, smoke
// and flames, and the night tint last. Flame and buried points go through the same tilt and the
// returned camera, so they land on the drawn model.
PropPainter Wreck(std::function<Model()> build, WreckLook look, uint64_t seed) {
    return [=](cairo_t* cr, double w, double h, Rgb ground) {
        GroundShadow(cr, w / 2, h - 1, w * 0.46, 5, ground);
        Model model = build();
        model.Transform(0, look.tilt, {0, 0, 0});
        const Camera cam = PaintModelFit(cr, model, look.yaw, look.elevation, w, h, look.smoke);
        if (look.burnt) BurnMarks(cr, w, h, seed);
        // Only the x and y of the buried point are tested.
        if (look.buried.x != 0 || look.buried.y != 0) {
            const Pt p = cam.Project(look.tilt * look.buried);
            // The heap starts 34 px left of the point on the ground line, rises to just above it,
            // and comes down 38 px to its right. It is filled from a slightly lighter ground
            // colour to the ground colour itself, so it merges with the backdrop under the sprite.
            cairo_move_to(cr, p.x - 34, h - 1);
            cairo_curve_to(cr, p.x - 24, h - 6, p.x - 20, p.y - 4, p.x - 6, p.y - 7);
            cairo_curve_to(cr, p.x + 4, p.y - 10, p.x + 10, p.y - 2, p.x + 16, p.y);
            cairo_curve_to(cr, p.x + 24, p.y + 2, p.x + 26, h - 4, p.x + 38, h - 1);
            cairo_close_path(cr);
            LinearFill(cr, 0, p.y - 6, Shade(ground, 1.1), 0, h, ground);
            cairo_fill_preserve(cr);
            StrokeInk(cr, 1.4);
        }
        for (size_t i = 0; i < look.flames.size(); ++i) {
            const Pt p = cam.Project(look.tilt * look.flames[i]);
            // The column rises from 4 px above the flame to y = 1, near the top of the cell. The
            // seed + i gives each flame's smoke its own pattern; the tank's 26 gives a width of
            // 20.8.
            if (look.smoke > 0) SmokeColumn(cr, p.x, p.y - 4, 1, look.smoke * 0.8, seed + i);
            Flame(cr, p.x, p.y + 2, 7);
        }
        if (look.night) NightTint(cr, w, h);
    };
}

// The keys must match the picture names in layout::kScenes, since AddScenes throws for any name
// missing here. Each prop's fixed seed gives it its own look.
std::map<std::string, Prop> SceneryProps() {
    const Rgb burnt = Hex(0x6a5a48);
    std::map<std::string, Prop> p;
    // Scene 1: a desert village.
    p["Scene1_palma"] = {120, 160, [](cairo_t* cr, double w, double h, Rgb) { PaintPalm(cr, w, h, 0.6, 101); }};
    p["Scene1_house1"] = {168, 128, [](cairo_t* cr, double w, double h, Rgb) { PaintAdobeHouse(cr, w, h, 0); }};
    p["Scene1_house2"] = {111, 122, [](cairo_t* cr, double w, double h, Rgb) { PaintAdobeHouse(cr, w, h, 1); }};
    WreckLook tank;
    // The burning point is a model-space coordinate, projected through the tilt and the camera
    // when painted.
    tank.yaw = 0.35, tank.smoke = 26, tank.flames = {{-0.6, 2.45, 0.45}};
    p["Scene1_tank"] = {134, 82, Wreck([=] {
                            MachinePose pose;
                            pose.gunYaw = 0.8;
                            pose.wreck = true;
                            return TankModel(pose, burnt);
                        }, tank, 102)};
    p["Scene1_stone"] = {64, 40, [](cairo_t* cr, double w, double h, Rgb) { PaintStones(cr, w, h, 103); }};
    p["Scene1_bochka"] = {30, 40, Barrel(Hex(0x3b6fa0), 0, false)};
    p["Scene1_kolodez"] = {78, 64, [](cairo_t* cr, double w, double h, Rgb ground) {
                               GroundShadow(cr, w / 2, h - 1, w * 0.48, 4, ground);
                               PaintWell(cr, w, h, 0);
                           }};
    // Scene 2: an oasis airfield.
    p["Scene2_palma"] = {150, 200, [](cairo_t* cr, double w, double h, Rgb) { PaintPalm(cr, w, h, -0.5, 201); }};
    WreckLook jet;
    // The model point (4.2, 0.8, 0) is sunk into a sand heap. The tilt is the product
    // RotZ(-0.22)·RotX(0.3).
    jet.yaw = 0.5, jet.elevation = 0.25, jet.smoke = 30, jet.flames = {{-1.0, 1.2, 0.6}}, jet.buried = {4.2, 0.8, 0};
    jet.tilt = RotZ(-0.22) * RotX(0.3);
    p["Scene2_plane"] = {230, 108, Wreck([=] { return JetModel(Hex(0x6d6a62), true); }, jet, 202)};
    p["Scene2_kolodez"] = {76, 60, [](cairo_t* cr, double w, double h, Rgb ground) {
                               GroundShadow(cr, w / 2, h - 1, w * 0.48, 4, ground);
                               PaintWell(cr, w, h, 1);
                           }};
    WreckLook heli;
    heli.yaw = 0.6, heli.elevation = 0.22, heli.smoke = 22, heli.flames = {{-0.5, 2.3, 0.3}};
    heli.tilt = RotX(-0.35) * RotZ(0.12);
    p["Scene2_vert"] = {150, 80, Wreck([=] {
                            MachinePose pose;
                            pose.wreck = true;
                            Model m = HelicopterModel(pose, Hex(0x565a48));
                            // One rotor blade left, bent down into the sand.
                            const size_t blade = m.Mark();
                            m.Box({-0.05, 2.2, -0.16}, {4.2, 2.27, 0.16}, Hex(0x26282a));
                            m.Transform(blade, RotZ(-0.35) * RotY(0.9), {0, 2.2, 0});
                            return m;
                        }, heli, 203)};
    p["Scene2_house1"] = {162, 110, [](cairo_t* cr, double w, double h, Rgb) { PaintHangar(cr, w, h); }};
    p["Scene2_house2"] = {110, 150, [](cairo_t* cr, double w, double h, Rgb) { PaintControlTower(cr, w, h); }};
    // Scene 3: a truck stop on the highway.
    p["Scene3_palma"] = {110, 120, [](cairo_t* cr, double w, double h, Rgb) { PaintPalm(cr, w, h, 0.3, 301); }};
    WreckLook truck;
    truck.yaw = 0.3, truck.smoke = 18, truck.flames = {{2.9, 1.6, 0.5}};
    truck.tilt = RotX(0.06);  // settled on its burst tyres
    p["Scene3_gruzovic"] = {204, 96, Wreck([=] {
                                MachinePose pose;
                                pose.wreck = true;
                                return CargoTruckModel(pose, Hex(0x7a5a3a));
                            }, truck, 302)};
    p["Scene3_kolodez"] = {80, 62, [](cairo_t* cr, double w, double h, Rgb ground) {
                               GroundShadow(cr, w / 2, h - 1, w * 0.48, 4, ground);
                               PaintWell(cr, w, h, 2);
                           }};
    p["Scene3_bochka"] = {30, 40, Barrel(Hex(0xb3452c), 1, false)};
    p["Scene3_bochki"] = {78, 44, [](cairo_t* cr, double w, double h, Rgb ground) {
                              GroundShadow(cr, w / 2, h - 1, w * 0.5, 3, ground);
                              PaintBarrelStack(cr, w, h);
                          }};
    p["Scene3_trava"] = {60, 30, [](cairo_t* cr, double w, double h, Rgb) { PaintGrass(cr, w, h, 303, true); }};
    p["Scene3_house1"] = {231, 150, [](cairo_t* cr, double w, double h, Rgb) { PaintRoadsideCafe(cr, w, h); }};
    // Scene 4: the crash site in the canyon, at night.
    p["Scene4_palma1"] = {130, 190, [](cairo_t* cr, double w, double h, Rgb) {
                              PaintPalm(cr, w, h, -0.4, 401);
                              NightTint(cr, w, h);
                          }};
    p["Scene4_tarelka"] = {240, 112, [](cairo_t* cr, double w, double h, Rgb ground) { PaintSaucer(cr, w, h, ground); }};
    p["Scene4_bochka1"] = {30, 40, Barrel(Hex(0xc9b23a), 2, true)};
    p["Scene4_bochka2"] = {30, 40, Barrel(Hex(0xc9b23a), 2, true)};
    p["Scene4_bochka3"] = {28, 38, Barrel(Hex(0x3b6fa0), 1, true)};
    WreckLook gun;
    // Unburnt and with no flames or smoke, the guns get only the shadow, model and night tint.
    gun.yaw = 2.6, gun.elevation = 0.22, gun.burnt = false, gun.night = true;
    p["Scene4_pushka1"] = {130, 66, Wreck([] { return FieldGunModel(Hex(0x6f7a3c)); }, gun, 404)};
    // Scene4_pushka1 already holds its own copy of `gun`, so this new yaw changes only pushka2.
    gun.yaw = 2.9;
    p["Scene4_pushka2"] = {110, 56, Wreck([] { return FieldGunModel(Hex(0x6f7a3c)); }, gun, 405)};
    p["Scene4_trava1"] = {70, 34, [](cairo_t* cr, double w, double h, Rgb) {
                              PaintGrass(cr, w, h, 406, false);
                              NightTint(cr, w, h);
                          }};
    p["Scene4_trava2"] = {60, 30, [](cairo_t* cr, double w, double h, Rgb) {
                              PaintGrass(cr, w, h, 407, false);
                              NightTint(cr, w, h);
                          }};
    return p;
}

}  // namespace

// For each scene, the background is painted by kBackgrounds[s], which must have an entry for every
// layout scene. Each placement then gets its own sprite, so a picture placed twice is pushed twice
// under the same name.
void AddScenes(std::vector<GraphicItem>& items) {
    static const std::function<void(cairo_t*)> kBackgrounds[4] = {PaintScene1, PaintScene2, PaintScene3, PaintScene4};
    const std::map<std::string, Prop> props = SceneryProps();
    for (size_t s = 0; s < layout::kScenes.size(); ++s) {
        const layout::Scene& scene = layout::kScenes[s];
        GraphicItem bg = Backdrop(std::string(scene.background), kW, kH, kBackgrounds[s]);
        // The backdrop carries the same key colour as the sprites.
        bg.transparentColor = kKeyColor;
        items.push_back(std::move(bg));
        for (int i = 0; i < scene.sceneryCount; ++i) {
            const layout::Placement& place = scene.scenery[i];
            const auto it = props.find(std::string(place.picture));
            if (it == props.end()) throw std::runtime_error("no painter for scenery '" + std::string(place.picture) + "'");
            const Prop& prop = it->second;
            // The ground colour is sampled at the placement's ground line, Y + h. For example, a
            // 40 px prop at Y = 300 takes GroundAt(340), so its shadows and sand heaps match the
            // sand painted there.
            const Rgb ground = kLooks[s].GroundAt(place.Y + prop.h);
            items.push_back(Sprite(it->first, prop.w, prop.h, [&](cairo_t* cr) { prop.paint(cr, prop.w, prop.h, ground); }));
        }
    }
}

}  // namespace grostan::gen::art
