// The player's rifle seen from behind, its six muzzle flashes, the
// crosshairs and the fire-mode badges.
//
// The game draws the rifle at a fixed place and each flash at a fixed corner
// (layout::kFlash), so the rifle is posed for each aiming zone until its
// muzzle lands exactly where that zone's flash picture puts the flame's root.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "art_gameplay.h"
#include "assets/layout.h"

namespace grostan::gen::art {

namespace {

constexpr int kGunW = 400, kGunH = 128;
// Where the rifle is drawn in a frame that shows a flash: a single shot lifts
// it 5 pixels from its resting place (burst fire does not, and the flame's
// root reaches back under the muzzle to cover that gap).
constexpr double kGunX = (layout::kScreenWidth - kGunW) / 2.0 + 60;
constexpr double kGunY = layout::kScreenHeight - kGunH;

constexpr double kFlameReach = 34, kFlameHalf = 16;  // pixels along and across the shot

// The rifle swings about a point below the screen (the shooter's shoulder);
// pointing into the picture shortens it, as perspective would.
constexpr Pt kPivot{kGunX + kGunW * 0.52, layout::kScreenHeight + 48.0};

struct Zone {
    Pt muzzle;       // screen
    Pt dir;          // screen direction of the shot
    double length = 0;
    int flashW = 0, flashH = 0;
    Pt anchor;       // muzzle inside the flash picture
};

std::array<Zone, 6> Zones() {
    std::array<Zone, 6> zones;
    for (int i = 0; i < 6; ++i) {
        const layout::Placement& f = layout::kFlash[i];
        Zone& z = zones[i];
        // The flame leaves the muzzle away from the shoulder; size the picture
        // to hold it and put the muzzle where the flame starts.
        Pt d{f.X + 20 - kPivot.x, f.Y + 20 - kPivot.y};
        double len = std::hypot(d.x, d.y);
        d = {d.x / len, d.y / len};
        z.flashW = static_cast<int>(std::ceil(kFlameReach * std::fabs(d.x) + 2 * kFlameHalf)) + 4;
        z.flashH = static_cast<int>(std::ceil(kFlameReach * std::fabs(d.y) + 2 * kFlameHalf)) + 4;
        z.anchor = {std::round(std::max(0.0, -kFlameReach * d.x) + kFlameHalf + 2),
                    std::round(std::max(0.0, -kFlameReach * d.y) + kFlameHalf + 2)};
        z.muzzle = {f.X + z.anchor.x, f.Y + z.anchor.y};
        const Pt axis{z.muzzle.x - kPivot.x, z.muzzle.y - kPivot.y};
        z.length = std::hypot(axis.x, axis.y);
        z.dir = {axis.x / z.length, axis.y / z.length};
    }
    return zones;
}

// Cartoon chunkiness: the rifle is drawn thicker than true to scale so it reads at a glance.
constexpr double kBulk = 2.1;

// Picture coordinates along the rifle: t from the shoulder (0) to the muzzle
// (1), v across it in pixels at the shoulder, narrowing with distance.
struct RifleFrame {
    Pt origin, dir, perp;
    double length, narrowing;
    Pt At(double t, double v) const {
        const double k = (1 - narrowing * t) * kBulk;
        return {origin.x + dir.x * t * length + perp.x * v * k, origin.y + dir.y * t * length + perp.y * v * k};
    }
};

// The drop from a top face to the bottom of the flank below it.
constexpr Pt kFlank{-3.5, 7};

void Slab(cairo_t* cr, const RifleFrame& f, double t0, double t1, double w0, double w1, Rgb top, double thick) {
    const Pt a = f.At(t0, -w0), b = f.At(t1, -w1), c = f.At(t1, w1), d = f.At(t0, w0);
    const double k0 = (1 - f.narrowing * t0) * thick * kBulk, k1 = (1 - f.narrowing * t1) * thick * kBulk;
    // The left flank shows: the eye is left of the shoulder.
    Polygon(cr, {a, b, {b.x + kFlank.x * k1, b.y + kFlank.y * k1}, {a.x + kFlank.x * k0, a.y + kFlank.y * k0}});
    FillInk(cr, Shade(top, 0.62), 1.5);
    Polygon(cr, {a, b, c, d});
    FillInk(cr, top, 1.5);
}

void PaintRifle(cairo_t* cr, const Zone& z) {
    RifleFrame f;
    f.origin = {kPivot.x - kGunX, kPivot.y - kGunY};
    f.dir = z.dir;
    f.perp = {-z.dir.y, z.dir.x};
    f.length = z.length;
    // Aimed into the picture the rifle is short and its far end much smaller.
    f.narrowing = std::clamp(0.95 - z.length / 500, 0.35, 0.8);
    const Rgb steel = Hex(0x474b50), darkSteel = Hex(0x2c2f33), wood = Hex(0xa35f2c), woodTop = Hex(0xb9733a);
    const Rgb glove = Hex(0x3a302a), sleeve = Hex(0x8a7d4e);
    const double fl = f.length;
    auto tAt = [&](double px) { return px / fl; };  // pixels from the shoulder as a t

    // Sleeves come up from below the picture to the hands.
    const Pt leftHand = f.At(tAt(fl * 0.55), -2), rightHand = f.At(tAt(22), 14);
    Capsule(cr, {leftHand.x - 95 - 40 * z.dir.x, kGunH + 40.0}, leftHand, 30, sleeve, 1.6);
    Capsule(cr, {rightHand.x + 70, kGunH + 50.0}, rightHand, 32, sleeve, 1.6);
    // Camouflage blots on the sleeves.
    Rng rng(501);
    for (int k = 0; k < 10; ++k) {
        const bool left = k % 2 == 0;
        const Pt from = left ? Pt{leftHand.x - 95 - 40 * z.dir.x, kGunH + 40.0} : Pt{rightHand.x + 70, kGunH + 50.0};
        const Pt to = left ? leftHand : rightHand;
        const double t = rng.Uniform(0.15, 0.8);
        Ellipse(cr, from.x + (to.x - from.x) * t + rng.Uniform(-6, 6), from.y + (to.y - from.y) * t + rng.Uniform(-6, 6),
                rng.Uniform(3, 6), rng.Uniform(2, 4));
        SetColor(cr, k % 3 ? Hex(0x6b6038) : Hex(0xa89a64));
        cairo_fill(cr);
    }

    // Banana magazine hanging below, peeking out on the left.
    const double tm = tAt(fl * 0.3);
    const Pt m0 = f.At(tm, -10), m1 = f.At(tm + tAt(16), -10);
    Polygon(cr, {m0, m1, {m1.x - 12, m1.y + 20}, {m0.x - 19, m0.y + 17}});
    FillInk(cr, Hex(0xb0582a), 1.5);
    // Receiver with its top cover, ejection port and charging handle.
    const double tr = std::max(tAt(fl * 0.42), tAt(48));
    Slab(cr, f, -0.2, tr, 15, 13, steel, 1.2);
    const Pt cover0 = f.At(-0.2, -7), cover1 = f.At(tr - tAt(5), -6), cover2 = f.At(tr - tAt(5), 6), cover3 = f.At(-0.2, 7);
    Polygon(cr, {cover0, cover1, cover2, cover3});
    FillInk(cr, Shade(steel, 1.25), 1.2);
    Polygon(cr, {f.At(tr * 0.45, 9), f.At(tr * 0.8, 9), f.At(tr * 0.8, 13), f.At(tr * 0.45, 13)});
    FillInk(cr, darkSteel, 1.0);
    Capsule(cr, f.At(tr * 0.7, 13), f.At(tr * 0.7, 22), 3.5, steel, 1.2);
    // Rear sight notch at the front of the receiver.
    Slab(cr, f, tr - tAt(6), tr + tAt(2), 6, 6, darkSteel, 0.6);
    // Handguard: lower wood, upper wood over the gas tube.
    const double th = tr + tAt(2), tg = std::min(0.8, th + tAt(fl * 0.24));
    Slab(cr, f, th, tg, 12, 11, wood, 1.0);
    Slab(cr, f, th + tAt(3), tg - tAt(4), 6.5, 6, woodTop, 0.4);
    // Gas block, barrel, gas tube and front sight.
    Slab(cr, f, tg, tg + tAt(7), 8, 8, darkSteel, 0.8);
    Slab(cr, f, tg + tAt(7), 0.955, 3.6, 3.6, steel, 0.5);
    const double ts = 0.86;
    Polygon(cr, {f.At(ts, -5), f.At(ts + 0.035, -5), f.At(ts + 0.035, 5), f.At(ts, 5)});
    FillInk(cr, darkSteel, 1.2);
    Capsule(cr, f.At(ts + 0.017, 0), {f.At(ts + 0.017, 0).x, f.At(ts + 0.017, 0).y - 7}, 2.2, darkSteel, 1.0);
    Slab(cr, f, 0.95, 1.0, 5.5, 5.5, darkSteel, 0.6);
    const Pt bore = f.At(1.0, 0);
    Ellipse(cr, bore.x, bore.y, 2.2, 2.2);
    SetColor(cr, kInk);
    cairo_fill(cr);

    // Gloved hands: the left one grips the handguard, fingers over its top.
    Ellipse(cr, leftHand.x - 6, leftHand.y + 4, 13, 10);
    FillInk(cr, glove, 1.5);
    for (int k = 0; k < 4; ++k) {
        const double t = tAt(fl * 0.55) + tAt(6.5 * (k - 1.5));
        Capsule(cr, f.At(t, -10), f.At(t, 4), 5.5, Shade(glove, 1.15), 1.2);
    }
    Ellipse(cr, rightHand.x, rightHand.y, 14, 11);
    FillInk(cr, glove, 1.5);
    Capsule(cr, f.At(tAt(28), 6), f.At(tAt(28), -4), 6, Shade(glove, 1.15), 1.2);  // thumb over the top
}

void PaintFlash(cairo_t* cr, const Zone& z, int pattern) {
    const double angle = std::atan2(z.dir.y, z.dir.x);
    const double k = pattern == 0 ? 1.0 : 0.7;
    cairo_save(cr);
    cairo_translate(cr, z.anchor.x, z.anchor.y);
    cairo_rotate(cr, angle);
    // A forward tongue of fire and a round burst on the muzzle.
    Polygon(cr, {{-9, -kFlameHalf * 0.45 * k}, {kFlameReach * k, 0}, {-9, kFlameHalf * 0.45 * k}});
    SetColor(cr, Hex(0xff8a24));
    cairo_fill(cr);
    Star(cr, kFlameReach * 0.32 * k, 0, kFlameHalf * k, kFlameHalf * 0.45 * k, 8, 0.3 + pattern);
    SetColor(cr, Hex(0xff7a1a));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x9a3408));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Star(cr, kFlameReach * 0.32 * k, 0, kFlameHalf * 0.62 * k, kFlameHalf * 0.3 * k, 8, 0.6 + pattern);
    SetColor(cr, Hex(0xffd23a));
    cairo_fill(cr);
    Polygon(cr, {{0, -3 * k}, {kFlameReach * 0.8 * k, 0}, {0, 3 * k}});
    SetColor(cr, Hex(0xfff3b0));
    cairo_fill(cr);
    Ellipse(cr, kFlameReach * 0.25 * k, 0, 4.5 * k, 4.5 * k);
    SetColor(cr, Hex(0xfffbe8));
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintCrosshair(cairo_t* cr, double size, double radius, double turn, bool menu) {
    const double c = size / 2;
    const Rgb ring = menu ? Hex(0x7df05a) : Hex(0xff3b2a);
    for (const bool inkPass : {true, false}) {
        const double lw = inkPass ? 4.2 : 2.0;
        SetColor(cr, inkPass ? kInk : ring);
        cairo_set_line_width(cr, lw);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_new_path(cr);
        cairo_arc(cr, c, c, radius, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
            const double a = turn + k * M_PI / 2;
            cairo_move_to(cr, c + std::cos(a) * (radius - 5), c + std::sin(a) * (radius - 5));
            cairo_line_to(cr, c + std::cos(a) * (radius + 4), c + std::sin(a) * (radius + 4));
        }
        cairo_stroke(cr);
        Ellipse(cr, c, c, inkPass ? 2.6 : 1.5, inkPass ? 2.6 : 1.5);
        cairo_fill(cr);
    }
}

// The fire-mode badge: a plate with one cartridge, or three and a blur of speed.
void PaintFireMode(cairo_t* cr, bool burst) {
    RoundRect(cr, 1.5, 1.5, 47, 42, 8);
    LinearFill(cr, 0, 0, Hex(0x59603c), 0, 44, Hex(0x363b22));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 2.0);
    RoundRect(cr, 4.5, 4.5, 41, 36, 6);
    SetColor(cr, burst ? Hex(0xffa23a) : Hex(0xd9d2a8));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    auto cartridge = [&](double x, double y, double k) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, k, k);
        cairo_move_to(cr, -4, 0);
        cairo_line_to(cr, -4, -12);
        cairo_curve_to(cr, -4, -18, -1, -21, 0, -22);
        cairo_curve_to(cr, 1, -21, 4, -18, 4, -12);
        cairo_line_to(cr, 4, 0);
        cairo_close_path(cr);
        FillInk(cr, Hex(0xc9833a), 1.3);  // bullet
        RoundRect(cr, -5, -2, 10, 18, 1.5);
        LinearFill(cr, -5, 0, Hex(0xf6d36a), 5, 0, Hex(0xb8892a));
        cairo_fill_preserve(cr);
        StrokeInk(cr, 1.3);
        cairo_rectangle(cr, -5, 13, 10, 3);
        FillInk(cr, Hex(0x9a7220), 1.0);
        cairo_restore(cr);
    };
    if (burst) {
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, 7, 14 + k * 8);
            cairo_line_to(cr, 15, 14 + k * 8);
            StrokeInk(cr, 2.0, Hex(0xffa23a));
        }
        cartridge(20, 27, 0.8);
        cartridge(29, 27, 0.8);
        cartridge(38, 27, 0.8);
    } else {
        cartridge(25, 25, 0.95);
    }
}

}  // namespace

void AddWeapon(std::vector<GraphicItem>& items) {
    const std::array<Zone, 6> zones = Zones();
    items.push_back(Strip("ak47", 6, kGunW, kGunH, [&](cairo_t* cr, int i) { PaintRifle(cr, zones[i]); }));
    for (int i = 0; i < 6; ++i) {
        const Zone& z = zones[i];
        items.push_back(Strip(std::string(layout::kFlash[i].picture), 2, z.flashW, z.flashH,
                              [&](cairo_t* cr, int p) { PaintFlash(cr, z, p); }));
    }
    items.push_back(Strip("pricel", 3, 40, 40, [](cairo_t* cr, int i) {
        // Closes in on the target once, when it appears.
        static constexpr double kRadius[3] = {15, 13.5, 12.5};
        PaintCrosshair(cr, 40, kRadius[i], 0, false);
    }));
    items.push_back(Strip("pricel_anim", 8, 40, 40, [](cairo_t* cr, int i) {
        // A quarter turn over the loop: the four ticks make it seamless.
        PaintCrosshair(cr, 40, 13.0 + (i % 4 < 2 ? 0.0 : 1.0), i * (M_PI / 2) / 8, true);
    }));
    items.push_back(Sprite("odinoch", 50, 45, [](cairo_t* cr) { PaintFireMode(cr, false); }));
    items.push_back(Sprite("ochered", 50, 45, [](cairo_t* cr) { PaintFireMode(cr, true); }));
}

}  // namespace grostan::gen::art
