// Foot soldiers, kinds 1-4: a walking side view, a firing front view and a
// fall, all from one rig so the four kinds differ only by their look.
//
// The game keeps the animation position when a soldier stops to fire, so
// the walking and firing pictures have the same number of patterns.

#include <algorithm>
#include <array>
#include <cmath>

#include "art_gameplay.h"
#include "assets/asset_names.h"

namespace grostan::gen::art {

namespace {

// Every strip holds this many patterns. The walk phase is frame / kFrames of a full stride. The
// per-frame tables kSway, kTilt, kSag and kLimp have this length, so frame must lie in [0,
// kFrames).
constexpr int kFrames = 8;

// Gear picks the headgear branch in both head painters; kHelmet and kGoggleHelmet share the shell,
// and the goggle variant adds strap, lenses and moustache. kBalaclava also recolours the head,
// neck and hands.
enum class Gear { kCap, kHelmet, kGoggleHelmet, kBalaclava };
enum class Gun { kRifle, kSmg, kMachineGun, kLauncher };

// Everything that tells one kind from another; the painters read only a Look and a frame index.
struct Look {
    int kind = 1;
    // pw and ph size each cell of the walk and fire strips; deadWidth sizes the dying strip, whose
    // cells are wider because the body ends up lying flat.
    int pw = 46, ph = 70, deadWidth = 100;
    // accent colours the cap band and the beret, and the near arm's band when its red channel is
    // above zero.
    Rgb shirt, trousers, vest, boots, headgear, accent;
    Rgb skin = Hex(0xd9a273);
    Gear gear = Gear::kCap;
    Gun gun = Gun::kRifle;
    double bulk = 1.0;  // torso width
    bool backpack = true;
    // Scale factor against a 72-pixel-tall reference, e.g. ph 78 gives 1.083 and ph 70 gives
    // 0.972; every body measurement is written for the reference and multiplied by this.
    double s() const { return ph / 72.0; }
};

Pt Add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
// With y growing downward a positive angle turns the point clockwise on screen, the same sense as
// cairo_rotate, so points rotated here line up with shapes drawn after cairo_rotate by the same
// angle.
Pt Rot(Pt p, double a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }
// E.g. angle 0 puts the point len straight below o, and a positive angle swings it towards +x.
Pt Polar(Pt o, double len, double a) { return {o.x + len * std::sin(a), o.y + len * std::cos(a)}; }  // a from straight down

// Elbow or knee of a two-bone limb; bend > 0 folds it clockwise on screen.
Pt Joint(Pt root, Pt end, double l1, double l2, double bend) {
    const double dx = end.x - root.x, dy = end.y - root.y;
    // Clamping keeps acos defined: a target beyond l1 + l2 gives a straight limb pointing at it,
    // and a target on the root avoids dividing by zero.
    const double d = std::clamp(std::hypot(dx, dy), 1e-3, l1 + l2 - 1e-3);
    // Law of cosines for the angle at the root; with l1 = l2 = 10 and d = 10 the cosine is 0.5, so
    // the upper bone leaves 60 degrees off the root-to-end line.
    const double a = std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0));
    // A bend of zero takes the negative branch, the same as any negative bend.
    const double base = std::atan2(dy, dx) + (bend > 0 ? a : -a);
    return {root.x + l1 * std::cos(base), root.y + l1 * std::sin(base)};
}

// Line width follows the scale but never drops below one pixel.
double Ink(const Look& l) { return std::max(1.0, 1.15 * l.s()); }

// ---- Weapons, side view: local frame with +x towards the muzzle, origin at the firing hand.

struct GunSide {
    Pt muzzle;   // local
    Pt support;  // where the other hand holds it
};

// These points must match the shapes PaintGunSide draws, e.g. the rifle support (12, 1) lies on
// its wooden handguard, which spans x 8.5 to 17.
GunSide GunGeometry(Gun gun, double s) {
    switch (gun) {
        case Gun::kRifle: return {{25 * s, -0.5 * s}, {12 * s, 1 * s}};
        case Gun::kSmg: return {{16 * s, -0.5 * s}, {7 * s, 2 * s}};
        case Gun::kMachineGun: return {{32 * s, -0.5 * s}, {13 * s, 2 * s}};
        case Gun::kLauncher: return {{27 * s, -3.5 * s}, {8 * s, 1 * s}};
    }
    // Reached only for a value outside the enum; both points are then at the grip.
    return {};
}

void PaintGunSide(cairo_t* cr, Gun gun, double s, double ink) {
    const Rgb steel = Hex(0x3b3d40), wood = Hex(0x8a5128), brass = Hex(0xd6a93c);
    cairo_save(cr);
    // After scaling, the shapes below use reference units, so each gun is drawn once for all
    // sizes.
    cairo_scale(cr, s, s);
    // Dividing by s cancels the scale so outlines come out ink pixels wide on the device.
    const double w = ink / s;
    switch (gun) {
        case Gun::kRifle:
            // Stock, grip and magazine go first so the receiver drawn later covers where they meet
            // it.
            Polygon(cr, {{-15, -1}, {-4, -2}, {-4, 2}, {-15, 4.5}});  // stock
            FillInk(cr, wood, w);
            Polygon(cr, {{-1, 1}, {1.5, 1}, {0.5, 6}, {-2, 6}});  // grip
            FillInk(cr, wood, w);
            cairo_move_to(cr, 3, 1.5);
            cairo_curve_to(cr, 3.5, 6, 5, 8.5, 7.5, 10);
            cairo_line_to(cr, 10, 8.5);
            cairo_curve_to(cr, 8, 7, 7, 5, 7.5, 1.5);
            cairo_close_path(cr);
            FillInk(cr, Hex(0xa3562a), w);  // curved magazine
            RoundRect(cr, -5, -2.3, 14, 4.3, 1);
            FillInk(cr, steel, w);
            RoundRect(cr, 8.5, -1.8, 8.5, 3.8, 1.2);
            FillInk(cr, wood, w);
            cairo_rectangle(cr, 16.5, -1.1, 8.5, 1.6);
            FillInk(cr, steel, w);
            cairo_rectangle(cr, 21.5, -3.2, 1.2, 2.2);
            FillInk(cr, steel, w * 0.7);
            break;
        case Gun::kSmg:
            Polygon(cr, {{-1, 1.5}, {1.5, 1.5}, {0.6, 6.5}, {-1.8, 6.5}});
            FillInk(cr, steel, w);
            Polygon(cr, {{4, 2}, {7, 2}, {7.5, 11}, {4.5, 11}});
            FillInk(cr, Hex(0x2a2b2d), w);
            RoundRect(cr, -7, -2.6, 17, 4.8, 1.5);
            FillInk(cr, steel, w);
            cairo_move_to(cr, -7, -1.5);
            cairo_line_to(cr, -12, -1);
            cairo_line_to(cr, -12, 2.5);
            StrokeInk(cr, 1.4);  // folded wire stock
            RoundRect(cr, 10, -1.6, 6, 2.8, 0.8);
            FillInk(cr, Hex(0x55585c), w);
            break;
        case Gun::kMachineGun:
            Polygon(cr, {{-17, -1.5}, {-6, -2.5}, {-6, 2.5}, {-17, 5}});
            FillInk(cr, wood, w);
            Polygon(cr, {{-2, 2}, {0.5, 2}, {-0.5, 7}, {-3, 7}});
            FillInk(cr, wood, w);
            RoundRect(cr, 0, 2, 7, 7, 1);
            FillInk(cr, Hex(0x4d5a32), w);  // belt box
            cairo_move_to(cr, 5, 9);
            cairo_curve_to(cr, 6, 13, 10, 14, 13, 12);
            // Stroking a wide ink line and then a narrower dashed brass line on the same path
            // gives an outlined belt of rounds.
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 3.6);
            cairo_stroke_preserve(cr);
            SetColor(cr, brass);
            cairo_set_line_width(cr, 2.2);
            cairo_set_dash(cr, std::array<double, 2>{1.1, 0.7}.data(), 2, 0);
            cairo_stroke(cr);
            // Clears the dash so the bipod stroke below comes out solid.
            cairo_set_dash(cr, nullptr, 0, 0);
            RoundRect(cr, -7, -3, 16, 5.5, 1);
            FillInk(cr, steel, w);
            RoundRect(cr, 9, -2.2, 13, 3.6, 1.2);
            FillInk(cr, Hex(0x55585c), w);
            // Four dark dots spaced 3 units apart along the jacket.
            for (int k = 0; k < 4; ++k) {
                Ellipse(cr, 11 + k * 3, -0.4, 0.7, 0.7);
                SetColor(cr, kInk);
                cairo_fill(cr);
            }
            cairo_rectangle(cr, 22, -1.1, 10, 1.6);
            FillInk(cr, steel, w);
            cairo_move_to(cr, 25, 0.5);
            cairo_line_to(cr, 21, 4);
            StrokeInk(cr, 1.2);  // folded bipod
            break;
        case Gun::kLauncher:
            Polygon(cr, {{-1, 1}, {1.5, 1}, {0.8, 6}, {-1.6, 6}});
            FillInk(cr, wood, w);
            Polygon(cr, {{7, 1}, {9, 1}, {8.6, 5}, {6.6, 5}});
            FillInk(cr, wood, w);
            // The back end, tube, heat guard and warhead are layered in that order, each covering
            // the previous at their overlap.
            Polygon(cr, {{-20, -6.5}, {-16, -5.5}, {-16, -0.5}, {-20, 0.8}});
            FillInk(cr, Hex(0x4e5532), w);  // flared back end
            RoundRect(cr, -16, -5.6, 31, 5, 1.5);
            FillInk(cr, Hex(0x6b7442), w);
            cairo_rectangle(cr, 2, -5.8, 6, 5.4);
            FillInk(cr, Hex(0x8a5128), w);  // wooden heat guard
            cairo_move_to(cr, 15, -5);
            cairo_line_to(cr, 19, -7.5);
            cairo_curve_to(cr, 25, -7.5, 28, -5, 28, -3.1);
            cairo_curve_to(cr, 28, -1.2, 25, 1.3, 19, 1.3);
            cairo_line_to(cr, 15, -1.2);
            cairo_close_path(cr);
            FillInk(cr, Hex(0x5b7a3a), w);  // warhead
            break;
    }
    // Undoes the scale and any dash or colour set above, so the caller's state is as before.
    cairo_restore(cr);
}

// ---- Heads.

void PaintHeadSide(cairo_t* cr, const Look& l, Pt c) {
    // Head is a circle of radius 7s around c, facing +x.
    const double s = l.s(), r = 7 * s, ink = Ink(l);
    const bool masked = l.gear == Gear::kBalaclava;
    // A masked head is filled with the headgear colour and only an eye slot shows skin.
    Ellipse(cr, c.x, c.y, r, r);
    FillInk(cr, masked ? l.headgear : l.skin, ink);
    if (masked) {
        RoundRect(cr, c.x + 1.5 * s, c.y - 2.4 * s, 6 * s, 3.4 * s, 1.5 * s);
        FillInk(cr, l.skin, ink * 0.8);
    } else {
        Polygon(cr, {{c.x + 6.3 * s, c.y - 0.5 * s}, {c.x + 8.8 * s, c.y + 1.6 * s}, {c.x + 6.4 * s, c.y + 2.2 * s}});
        FillInk(cr, l.skin, ink * 0.8);  // nose
        Ellipse(cr, c.x - 0.8 * s, c.y + 0.6 * s, 1.5 * s, 2 * s);
        FillInk(cr, Shade(l.skin, 0.9), ink * 0.7);  // ear
        cairo_move_to(cr, c.x + 3.5 * s, c.y + 4 * s);
        cairo_line_to(cr, c.x + 6 * s, c.y + 3.8 * s);
        StrokeInk(cr, ink * 0.8);
    }
    // The eye is drawn for both faces, so in the masked case it sits inside the skin slot.
    Ellipse(cr, c.x + 4.3 * s, c.y - 0.8 * s, 0.95 * s, 1.2 * s);
    SetColor(cr, kInk);
    cairo_fill(cr);
    switch (l.gear) {
        case Gear::kCap:
            // Brim first so the crown drawn next covers its inner half.
            Ellipse(cr, c.x + 0.5 * s, c.y - 2.2 * s, 10 * s, 2.1 * s);
            FillInk(cr, Shade(l.headgear, 0.85), ink);  // brim
            // Starts the arc as its own subpath, so no stray line joins it to an earlier point.
            cairo_new_sub_path(cr);
            // Angles pi to 2 pi sweep the upper half of the circle, because y grows downward.
            cairo_arc(cr, c.x, c.y - 2.5 * s, r * 0.98, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            FillInk(cr, l.headgear, ink);
            cairo_rectangle(cr, c.x - r * 0.95, c.y - 3.8 * s, r * 1.9, 1.4 * s);
            FillInk(cr, l.accent, ink * 0.6);  // band
            break;
        case Gear::kHelmet:
        case Gear::kGoggleHelmet:
            cairo_new_sub_path(cr);
            // Slightly more than a half circle, closed by a straight rim a little below centre, so
            // the shell sits low over the ears.
            cairo_arc(cr, c.x - 0.3 * s, c.y - 0.5 * s, r * 1.16, M_PI * 0.98, 2.04 * M_PI);
            cairo_line_to(cr, c.x + r * 1.2, c.y - 0.2 * s);
            cairo_line_to(cr, c.x - r * 1.25, c.y + 0.6 * s);
            cairo_close_path(cr);
            FillInk(cr, l.headgear, ink);
            cairo_move_to(cr, c.x + 1.5 * s, c.y);
            cairo_line_to(cr, c.x + 2.5 * s, c.y + 5.5 * s);
            StrokeInk(cr, ink * 0.8);  // chin strap
            if (l.gear == Gear::kGoggleHelmet) {
                cairo_rectangle(cr, c.x - 6 * s, c.y - 5.2 * s, 12 * s, 1.6 * s);
                FillInk(cr, Hex(0x3a2a20), ink * 0.6);
                Ellipse(cr, c.x + 4.5 * s, c.y - 5.4 * s, 2.2 * s, 2 * s);
                FillInk(cr, Hex(0x7fc3d8), ink * 0.8);
                // Moustache of the heavy gunner.
                Ellipse(cr, c.x + 5.6 * s, c.y + 3 * s, 2.4 * s, 1.1 * s);
                SetColor(cr, Hex(0x3a2416));
                cairo_fill(cr);
            }
            break;
        case Gear::kBalaclava:
            // The beret is drawn in a translated, tilted frame; save and restore keep that frame
            // from leaking into later drawing.
            cairo_save(cr);
            cairo_translate(cr, c.x - 1 * s, c.y - 5.5 * s);
            cairo_rotate(cr, -0.25);
            Ellipse(cr, 0, 0, 7.5 * s, 3 * s);
            FillInk(cr, l.accent, ink);  // beret
            Ellipse(cr, 3.5 * s, 0.3 * s, 1.3 * s, 1.3 * s);
            FillInk(cr, Hex(0xe8c23a), ink * 0.5);
            cairo_restore(cr);
            break;
    }
}

void PaintHeadFront(cairo_t* cr, const Look& l, Pt c, double tilt) {
    const double s = l.s(), r = 7 * s, ink = Ink(l);
    const bool masked = l.gear == Gear::kBalaclava;
    // All offsets below are relative to the head centre and turn with tilt, which the dying
    // picture uses to let the head loll.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, tilt);
    if (!masked) {
        // Ears before the face so the face ellipse covers their inner halves.
        for (const double side : {-1.0, 1.0}) {
            Ellipse(cr, side * r * 0.98, 0.8 * s, 1.6 * s, 2.1 * s);
            FillInk(cr, Shade(l.skin, 0.9), ink * 0.7);
        }
    }
    Ellipse(cr, 0, 0, r * 0.92, r);
    FillInk(cr, masked ? l.headgear : l.skin, ink);
    if (masked) {
        RoundRect(cr, -5 * s, -2.6 * s, 10 * s, 3.6 * s, 1.5 * s);
        FillInk(cr, l.skin, ink * 0.8);
    }
    for (const double side : {-1.0, 1.0}) {
        Ellipse(cr, side * 2.5 * s, -0.8 * s, 0.95 * s, 1.2 * s);
        SetColor(cr, kInk);
        cairo_fill(cr);
        cairo_move_to(cr, side * 1.4 * s, -3 * s);
        // Without a mask the outer end of each brow sits 0.6s lower, giving the slanted frown;
        // masked brows stay almost level.
        cairo_line_to(cr, side * 3.8 * s, -2.6 * s + (masked ? 0 : 0.6 * s));
        StrokeInk(cr, ink * 0.8);  // frowning brows
    }
    if (!masked) {
        cairo_move_to(cr, -2 * s, 3.7 * s);
        cairo_line_to(cr, 2 * s, 3.7 * s);
        StrokeInk(cr, ink * 0.8);
    }
    switch (l.gear) {
        case Gear::kCap:
            Ellipse(cr, 0, -3 * s, r * 1.25, 1.9 * s);
            FillInk(cr, Shade(l.headgear, 0.85), ink);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -3.2 * s, r * 0.9, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            FillInk(cr, l.headgear, ink);
            cairo_rectangle(cr, -r * 0.88, -4.6 * s, r * 1.76, 1.4 * s);
            FillInk(cr, l.accent, ink * 0.6);
            break;
        case Gear::kHelmet:
        case Gear::kGoggleHelmet:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -0.8 * s, r * 1.12, M_PI, 2 * M_PI);
            cairo_line_to(cr, r * 1.2, -1.6 * s);
            cairo_line_to(cr, -r * 1.2, -1.6 * s);
            cairo_close_path(cr);
            FillInk(cr, l.headgear, ink);
            if (l.gear == Gear::kGoggleHelmet) {
                cairo_rectangle(cr, -r * 1.05, -5.4 * s, r * 2.1, 1.5 * s);
                FillInk(cr, Hex(0x3a2a20), ink * 0.6);
                for (const double side : {-1.0, 1.0}) {
                    Ellipse(cr, side * 2.6 * s, -5 * s, 2.1 * s, 1.9 * s);
                    FillInk(cr, Hex(0x7fc3d8), ink * 0.8);
                }
                Ellipse(cr, 0, 2.6 * s, 3.2 * s, 1.1 * s);
                SetColor(cr, Hex(0x3a2416));
                cairo_fill(cr);
            }
            break;
        case Gear::kBalaclava:
            cairo_save(cr);
            cairo_translate(cr, 1 * s, -6 * s);
            cairo_rotate(cr, 0.18);
            Ellipse(cr, 0, 0, 8 * s, 3 * s);
            FillInk(cr, l.accent, ink);
            Ellipse(cr, -3.5 * s, 0.2 * s, 1.3 * s, 1.3 * s);
            FillInk(cr, Hex(0xe8c23a), ink * 0.5);
            cairo_restore(cr);
            break;
    }
    cairo_restore(cr);
}

// ---- Bodies.

void PaintTorsoSide(cairo_t* cr, const Look& l, Pt hip, double lean) {
    // Local frame: origin at the hip, y negative upward, rotated by lean; bulk widens only x
    // measurements.
    const double s = l.s(), b = l.bulk, ink = Ink(l);
    cairo_save(cr);
    cairo_translate(cr, hip.x, hip.y);
    cairo_rotate(cr, lean);
    // The backpack is drawn before the shirt so only its back edge shows behind the body.
    if (l.backpack) {
        RoundRect(cr, -10.5 * s * b, -19 * s, 7 * s, 13 * s, 2 * s);
        FillInk(cr, Shade(l.vest, 0.85), ink);
    }
    // Shirt outline from hip up to the shoulders; the vest and belt are laid over it.
    cairo_move_to(cr, -5 * s * b, 1 * s);
    cairo_line_to(cr, -5.5 * s * b, -18 * s);
    cairo_curve_to(cr, -5 * s * b, -22 * s, 3 * s * b, -22.5 * s, 4.5 * s * b, -19 * s);
    cairo_curve_to(cr, 6.5 * s * b, -15 * s, 6 * s * b, -6 * s, 5 * s * b, 1 * s);
    cairo_close_path(cr);
    FillInk(cr, l.shirt, ink);
    // Vest with pouches.
    cairo_move_to(cr, -4.5 * s * b, -4 * s);
    cairo_line_to(cr, -4.8 * s * b, -17 * s);
    cairo_line_to(cr, 4.8 * s * b, -17 * s);
    cairo_curve_to(cr, 6 * s * b, -12 * s, 5.6 * s * b, -7 * s, 5 * s * b, -4 * s);
    cairo_close_path(cr);
    FillInk(cr, l.vest, ink);
    RoundRect(cr, 1.5 * s * b, -11 * s, 4 * s, 4.5 * s, 1 * s);
    FillInk(cr, Shade(l.vest, 0.82), ink * 0.7);
    cairo_rectangle(cr, -5.2 * s * b, -2.2 * s, 10.4 * s * b, 2.6 * s);
    FillInk(cr, Hex(0x3b2a1c), ink * 0.8);  // belt
    cairo_restore(cr);
}

// The sole lies 3s below the ankle in the boot frame, which is the 3s PaintWalker adds to find the
// ground.
void PaintBoot(cairo_t* cr, const Look& l, Pt ankle, double angle) {
    const double s = l.s();
    cairo_save(cr);
    cairo_translate(cr, ankle.x, ankle.y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -2.6 * s, -2 * s);
    cairo_line_to(cr, 1.8 * s, -2 * s);
    cairo_curve_to(cr, 5.5 * s, -0.8 * s, 6.5 * s, 1 * s, 6.2 * s, 3 * s);
    cairo_line_to(cr, -3 * s, 3 * s);
    cairo_close_path(cr);
    FillInk(cr, l.boots, Ink(l));
    cairo_restore(cr);
}

struct Leg {
    Pt hip, knee, ankle;
    double footAngle = 0;
};

// Gives knee and ankle relative to a hip at the origin; the caller offsets them and sets hip. E.g.
// phase 0 gives a knee bend of 0.97 and an ankle at about (-12.4s, 23.5s), a foot lifted behind.
// Phase pi gives a bend of 0.12 and an ankle at about (-1.8s, 29.9s), a nearly straight support
// leg.
Leg WalkLeg(const Look& l, double phase) {
    const double s = l.s();
    // Thigh swings at most 0.45 rad either side of vertical.
    const double thigh = 0.45 * std::sin(phase);
    // The knee never straightens below 0.12 rad and folds hardest while cos(phase) is positive;
    // for the rest of the cycle it stays at 0.12.
    const double knee = 0.12 + 0.85 * std::pow(std::max(0.0, std::cos(phase)), 1.5);
    Leg leg;
    leg.knee = Polar({}, 15 * s, thigh);
    leg.ankle = Polar(leg.knee, 15 * s, thigh - knee);
    // Foot follows the shin, limited to 0.5 rad, and flattens to 30% of that while the leg carries
    // the weight.
    leg.footAngle = std::clamp(-(thigh - knee) * 0.6, -0.5, 0.5) * (std::cos(phase) > 0 ? 1.0 : 0.3);
    return leg;
}

// Boot, then shin, then thigh, so each upper part covers the joint below it.
void PaintLeg(cairo_t* cr, const Look& l, const Leg& leg, Rgb cloth) {
    const double s = l.s(), ink = Ink(l);
    PaintBoot(cr, l, leg.ankle, leg.footAngle);
    // Limb widths grow with the square root of bulk, e.g. 1.22 widens them only about 10%, while
    // the torso grows by the full 22%.
    Capsule(cr, leg.knee, leg.ankle, 6.5 * s * std::sqrt(l.bulk), cloth, ink);
    Capsule(cr, leg.hip, leg.knee, 7.5 * s * std::sqrt(l.bulk), cloth, ink);
}

void PaintHand(cairo_t* cr, const Look& l, Pt hand) {
    Ellipse(cr, hand.x, hand.y, 2.6 * l.s(), 2.6 * l.s());
    FillInk(cr, l.gear == Gear::kBalaclava ? Hex(0x2c2c2e) : l.skin, Ink(l));
}

void PaintArm(cairo_t* cr, const Look& l, Pt shoulder, Pt hand, Rgb cloth, double bend, bool band, bool withHand = true) {
    const double s = l.s(), ink = Ink(l);
    // Both arm bones are 10s, so a hand more than 20s from the shoulder gives a straight arm.
    const Pt elbow = Joint(shoulder, hand, 10 * s, 10 * s, bend);
    Capsule(cr, shoulder, elbow, 5.8 * s * std::sqrt(l.bulk), cloth, ink);
    Capsule(cr, elbow, hand, 5 * s * std::sqrt(l.bulk), cloth, ink);
    // The band covers 28% to 42% of the way down the upper arm and is drawn with zero ink.
    if (band && l.accent.r > 0) {
        const Pt m{shoulder.x + (elbow.x - shoulder.x) * 0.28, shoulder.y + (elbow.y - shoulder.y) * 0.28};
        const Pt n{shoulder.x + (elbow.x - shoulder.x) * 0.42, shoulder.y + (elbow.y - shoulder.y) * 0.42};
        Capsule(cr, m, n, 5.2 * s * std::sqrt(l.bulk), l.accent, 0);
    }
    if (withHand) PaintHand(cr, l, hand);
}

// ---- The three pictures.

void PaintWalker(cairo_t* cr, const Look& l, int frame) {
    const double s = l.s(), ground = l.ph - 0.5;
    // E.g. frame 2 is a quarter stride, pi / 2.
    const double phase = 2 * M_PI * frame / kFrames;
    // The far leg runs half a stride behind, so one foot is always near the ground.
    Leg nearLeg = WalkLeg(l, phase), farLeg = WalkLeg(l, phase + M_PI);
    // Lowest sole, the lower ankle plus the boot's 3s, so the hip rises and falls each frame and
    // keeps that sole on the ground line.
    const double lowest = std::max(nearLeg.ankle.y, farLeg.ankle.y) + 3 * s;
    // Ground is half a pixel above the cell's bottom edge; the hip stands at 42% of the width to
    // leave room in front for the gun.
    const Pt hip{l.pw * 0.42, ground - lowest};
    // Moves both legs from their hip-at-origin frame to the real hip.
    for (Leg* leg : {&nearLeg, &farLeg}) {
        leg->hip = hip;
        leg->knee = Add(leg->knee, hip);
        leg->ankle = Add(leg->ankle, hip);
    }
    const double lean = 0.07;
    // The shoulder is the torso top rotated by the same lean PaintTorsoSide uses, so head and arms
    // stay on the drawn body.
    const Pt shoulder = Add(hip, Rot({1.5 * s, -19 * s}, lean));
    const Pt head = Add(shoulder, {1.8 * s, -10 * s});

    const bool launcher = l.gun == Gun::kLauncher;
    // The launcher tilts its muzzle slightly up from a grip near the shoulder; the other guns tilt
    // slightly down from a grip at the hip.
    const double gunAngle = launcher ? -0.04 : 0.1;
    const Pt grip = launcher ? Add(shoulder, {3 * s, 1.5 * s}) : Add(hip, {5.5 * s, -7.5 * s});
    const GunSide g = GunGeometry(l.gun, s);
    // The support point goes through the same rotation as the gun drawing, so the near hand lands
    // on the handguard.
    const Pt support = Add(grip, Rot(g.support, gunAngle));

    // Far arm first, darker and without a band, so legs, body and gun all cover it.
    PaintArm(cr, l, Add(shoulder, {-1.5 * s, 1.5 * s}), Add(grip, {0, 1.5 * s}), Shade(l.shirt, 0.78), -1, false);
    PaintLeg(cr, l, farLeg, Shade(l.trousers, 0.78));
    PaintLeg(cr, l, nearLeg, l.trousers);
    PaintTorsoSide(cr, l, hip, lean);
    // Neck capsule from shoulder into the head, in mask colour for a balaclava.
    Capsule(cr, Add(shoulder, {0.5 * s, -1 * s}), Add(head, {0, 3 * s}), 4.5 * s, l.gear == Gear::kBalaclava ? l.headgear : l.skin, Ink(l));
    PaintHeadSide(cr, l, head);
    // Gun after the head and before the near arm, so the supporting arm lies over the gun.
    cairo_save(cr);
    cairo_translate(cr, grip.x, grip.y);
    cairo_rotate(cr, gunAngle);
    PaintGunSide(cr, l.gun, s, Ink(l));
    cairo_restore(cr);
    PaintArm(cr, l, Add(shoulder, {0.5 * s, 2 * s}), support, l.shirt, launcher ? 1 : 1, true);
}

struct GunFront {
    // All four points are offsets from the chest centre in the front view, where the soldier's
    // right is the viewer's left.
    Pt rear, muzzle;   // relative to the chest centre
    Pt rightHand, leftHand;
};

GunFront GunFrontGeometry(Gun gun, double s) {
    switch (gun) {
        case Gun::kRifle: return {{-8 * s, 8 * s}, {3.5 * s, 14 * s}, {-5.5 * s, 11.5 * s}, {1.5 * s, 13.5 * s}};
        case Gun::kSmg: return {{-6 * s, 9 * s}, {2.5 * s, 13.5 * s}, {-4.5 * s, 12 * s}, {1.5 * s, 13.5 * s}};
        case Gun::kMachineGun: return {{-9 * s, 8 * s}, {5 * s, 15 * s}, {-6.5 * s, 11.5 * s}, {2.5 * s, 14.5 * s}};
        // For the launcher, rear and muzzle stack vertically over the right shoulder, since the
        // tube points at the viewer.
        case Gun::kLauncher: return {{-8.5 * s, -6 * s}, {-8.5 * s, -3 * s}, {-8 * s, 1.5 * s}, {-4 * s, 2 * s}};
    }
    return {};
}

void PaintGunFront(cairo_t* cr, const Look& l, Pt chest, const GunFront& g) {
    const double s = l.s(), ink = Ink(l);
    const Pt rear = Add(chest, g.rear), muzzle = Add(chest, g.muzzle);
    switch (l.gun) {
        case Gun::kRifle:
        case Gun::kSmg:
        case Gun::kMachineGun: {
            // The machine gun is drawn 20% thicker than the rifle and submachine gun.
            const double w = (l.gun == Gun::kMachineGun ? 6 : 5) * s;
            if (l.gun == Gun::kMachineGun) {
                // Bipod legs and the belt.
                cairo_move_to(cr, muzzle.x - 4 * s, muzzle.y + 6 * s);
                cairo_line_to(cr, muzzle.x, muzzle.y + 1 * s);
                cairo_line_to(cr, muzzle.x + 4 * s, muzzle.y + 6 * s);
                StrokeInk(cr, 1.4 * s);
                cairo_move_to(cr, rear.x + 2 * s, rear.y + 4 * s);
                cairo_curve_to(cr, rear.x + 2 * s, rear.y + 10 * s, rear.x - 4 * s, rear.y + 10 * s, rear.x - 6 * s, rear.y + 6 * s);
                SetColor(cr, kInk);
                cairo_set_line_width(cr, 3.6 * s);
                cairo_stroke_preserve(cr);
                SetColor(cr, Hex(0xd6a93c));
                cairo_set_line_width(cr, 2.2 * s);
                cairo_stroke(cr);
            }
            // Magazine below the receiver.
            const Pt mag{(rear.x + muzzle.x) / 2 - 1 * s, (rear.y + muzzle.y) / 2 + 1 * s};
            cairo_move_to(cr, mag.x - 1.6 * s, mag.y);
            cairo_line_to(cr, mag.x + 1.6 * s, mag.y);
            cairo_line_to(cr, mag.x + 2.5 * s, mag.y + (l.gun == Gun::kMachineGun ? 5 : 8) * s);
            cairo_line_to(cr, mag.x - 0.5 * s, mag.y + (l.gun == Gun::kMachineGun ? 5 : 8) * s);
            cairo_close_path(cr);
            FillInk(cr, l.gun == Gun::kRifle ? Hex(0xa3562a) : Hex(0x2a2b2d), ink);
            // The receiver is a capsule from rear to muzzle; the next capsule overlays its rear
            // 45% as stock in wood or grey.
            Capsule(cr, rear, muzzle, w, Hex(0x3b3d40), ink);
            Capsule(cr, Add(rear, {0, -0.5 * s}), Add(rear, {(muzzle.x - rear.x) * 0.45, (muzzle.y - rear.y) * 0.45}),
                    w * 0.75, l.gun == Gun::kSmg ? Hex(0x55585c) : Hex(0x8a5128), 0);
            // Muzzle ring with a dark bore, drawn last so it sits on top.
            Ellipse(cr, muzzle.x, muzzle.y, w * 0.55, w * 0.55);
            FillInk(cr, Hex(0x55585c), ink);
            Ellipse(cr, muzzle.x, muzzle.y, w * 0.22, w * 0.22);
            SetColor(cr, kInk);
            cairo_fill(cr);
            break;
        }
        case Gun::kLauncher: {
            // The tube on the right shoulder, warhead towards the viewer.
            Ellipse(cr, rear.x, rear.y, 5.5 * s, 5.5 * s);
            FillInk(cr, Hex(0x6b7442), ink);
            Ellipse(cr, muzzle.x, muzzle.y, 6.5 * s, 6.5 * s);
            FillInk(cr, Hex(0x5b7a3a), ink);
            Ellipse(cr, muzzle.x, muzzle.y, 3 * s, 3 * s);
            FillInk(cr, Hex(0x7f9c50), ink * 0.7);
            Ellipse(cr, muzzle.x, muzzle.y, 1 * s, 1 * s);
            SetColor(cr, kInk);
            cairo_fill(cr);
            break;
        }
    }
}

void PaintShooter(cairo_t* cr, const Look& l, int frame) {
    const double s = l.s(), ink = Ink(l), b = l.bulk, ground = l.ph - 0.5;
    // Sideways offset per frame in reference units, a small body sway while firing.
    static constexpr double kSway[kFrames] = {0, 0, 0.4, 0.8, 0.6, 0, -0.5, -0.3};
    // On frame 0, the shot, the torso, head, arms and gun rise by 1s.
    const double dx = kSway[frame] * s, kick = frame == 0 ? -1.0 * s : 0;
    const double cx = l.pw / 2.0 + dx;
    // Hips stand 31s above the ground, the same height PaintDying starts from.
    const double hipY = ground - 31 * s;
    // Legs planted apart.
    for (const double side : {-1.0, 1.0}) {
        const Pt hip{cx + side * 4 * s * b, hipY};
        const Pt ankle{cx + side * 8 * s, ground - 3 * s};
        const Pt knee{cx + side * 7.5 * s, hipY + 14 * s};
        cairo_save(cr);
        cairo_translate(cr, ankle.x, ankle.y);
        RoundRect(cr, -4 * s, -2 * s, 8 * s, 5 * s, 2 * s);
        FillInk(cr, l.boots, ink);
        cairo_restore(cr);
        Capsule(cr, knee, ankle, 6.5 * s * std::sqrt(b), l.trousers, ink);
        Capsule(cr, hip, knee, 7.5 * s * std::sqrt(b), l.trousers, ink);
    }
    // Torso.
    const double top = hipY - 21 * s + kick;
    cairo_move_to(cr, cx - 8 * s * b, hipY + 1 * s);
    cairo_line_to(cr, cx - 10.5 * s * b, top + 3 * s);
    cairo_curve_to(cr, cx - 9 * s * b, top - 1 * s, cx + 9 * s * b, top - 1 * s, cx + 10.5 * s * b, top + 3 * s);
    cairo_line_to(cr, cx + 8 * s * b, hipY + 1 * s);
    cairo_close_path(cr);
    FillInk(cr, l.shirt, ink);
    cairo_move_to(cr, cx - 7.5 * s * b, hipY - 3 * s);
    cairo_line_to(cr, cx - 8.5 * s * b, top + 4 * s);
    cairo_line_to(cr, cx + 8.5 * s * b, top + 4 * s);
    cairo_line_to(cr, cx + 7.5 * s * b, hipY - 3 * s);
    cairo_close_path(cr);
    FillInk(cr, l.vest, ink);
    for (const double side : {-1.0, 1.0}) {
        RoundRect(cr, cx + side * 4.5 * s * b - 2 * s, hipY - 9 * s, 4 * s, 4.5 * s, 1 * s);
        FillInk(cr, Shade(l.vest, 0.82), ink * 0.7);
    }
    cairo_rectangle(cr, cx - 8.2 * s * b, hipY - 2.5 * s, 16.4 * s * b, 2.8 * s);
    FillInk(cr, Hex(0x3b2a1c), ink * 0.8);
    // A diagonal belt, outlined then dashed in brass like the belt in the side view.
    if (l.gun == Gun::kMachineGun) {
        // Ammunition belt across the chest.
        cairo_move_to(cr, cx - 8 * s * b, top + 3 * s);
        cairo_line_to(cr, cx + 7 * s * b, hipY - 4 * s);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 4 * s);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xd6a93c));
        cairo_set_line_width(cr, 2.6 * s);
        cairo_set_dash(cr, std::array<double, 2>{1.2 * s, 0.8 * s}.data(), 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // The rifleman's head shifts 1.5s left and tips by -0.12 rad.
    const Pt head{cx + (l.gun == Gun::kRifle ? -1.5 * s : 0), top - 8.5 * s};
    Capsule(cr, {cx, top + 1 * s}, {cx, head.y + 3 * s}, 5 * s, l.gear == Gear::kBalaclava ? l.headgear : l.skin, ink);
    PaintHeadFront(cr, l, head, l.gun == Gun::kRifle ? -0.12 : 0);

    // Chest centre from which all GunFront offsets are measured.
    const Pt chest{cx, top + 6 * s};
    const GunFront g = GunFrontGeometry(l.gun, s);
    const Pt rightShoulder{cx - 9.5 * s * b, top + 3 * s}, leftShoulder{cx + 9.5 * s * b, top + 3 * s};
    // The launcher is drawn before the arms so the hands and arms lie over the tube.
    if (l.gun == Gun::kLauncher) PaintGunFront(cr, l, chest, g);
    const bool hipHeld = l.gun != Gun::kLauncher;
    // Arms paint their own hands only for the launcher; hip-held guns get their hands drawn after
    // the gun below.
    PaintArm(cr, l, rightShoulder, Add(chest, g.rightHand), Shade(l.shirt, 0.95), hipHeld ? 1 : -1, true, !hipHeld);
    PaintArm(cr, l, leftShoulder, Add(chest, g.leftHand), Shade(l.shirt, 0.95), hipHeld ? -1 : 1, false, !hipHeld);
    // For hip-held guns the gun covers the forearms and then the hands cover the gun, so they
    // appear to grip it.
    if (hipHeld) {
        PaintGunFront(cr, l, chest, g);
        PaintHand(cr, l, Add(chest, g.rightHand));
        PaintHand(cr, l, Add(chest, g.leftHand));
    }
    const Pt muzzle = Add(chest, g.muzzle);
    // Frame 0 carries the muzzle flash: an orange star, a smaller yellow one and a pale core.
    if (frame == 0) {
        Star(cr, muzzle.x, muzzle.y, 9 * s, 4 * s, 9, 0.2);
        FillInk(cr, Hex(0xff7a1a), 1.0);
        Star(cr, muzzle.x, muzzle.y, 5.5 * s, 2.6 * s, 9, 0.5);
        SetColor(cr, Hex(0xffd23a));
        cairo_fill(cr);
        Ellipse(cr, muzzle.x, muzzle.y, 2.2 * s, 2.2 * s);
        SetColor(cr, Hex(0xfffbe0));
        cairo_fill(cr);
        // The launcher also gets a puff to the left of the head, near the rear of the tube.
        if (l.gun == Gun::kLauncher) SmokePuffs(cr, cx - 13 * s, top - 4 * s, 5 * s, 3, 11);
    } else if (frame == 1) {
        SmokePuffs(cr, muzzle.x, muzzle.y - 1 * s, 3.5 * s, 3, 7 + l.kind, Hex(0xc9c2b6));
    }
}

void PaintDying(cairo_t* cr, const Look& l, int frame) {
    const double s = l.s(), ink = Ink(l), b = l.bulk, ground = l.ph - 0.5;
    // Rotation per frame in radians; a slight backward sway on the hit, then a fall to about pi /
    // 2, lying flat.
    static constexpr double kTilt[kFrames] = {-0.08, 0.12, 0.4, 0.8, 1.2, 1.5, 1.57, 1.57};
    // How far the legs buckle per frame; it peaks mid-fall and eases as he settles.
    static constexpr double kSag[kFrames] = {0, 0.15, 0.3, 0.4, 0.4, 0.3, 0.2, 0.2};
    const double tilt = kTilt[frame], sag = kSag[frame];
    const double cx = l.pw / 2.0;

    // From frame 2 the gun lies on the ground, drawn before the body so the body covers it.
    if (frame >= 2) {
        // The dropped weapon on the sand.
        cairo_save(cr);
        cairo_translate(cr, cx - 3 * s, ground - 3 * s);
        // The horizontal flip points the dropped gun's muzzle to the left.
        cairo_scale(cr, -1, 1);
        cairo_rotate(cr, 0.08);
        PaintGunSide(cr, l.gun, s * 0.9, ink);
        cairo_restore(cr);
    }
    cairo_save(cr);
    // Falls backwards to the right, pivoting on the feet; lifted so the flank rests on the ground.
    cairo_translate(cr, cx, ground - 10 * s * b * std::sin(std::max(0.0, tilt)));
    cairo_rotate(cr, tilt);
    // Sag shortens the hip height by up to 14%, e.g. sag 0.4 puts the hips at 26.7s instead of
    // 31s.
    const double hipY = -31 * s * (1 - sag * 0.35);
    for (const double side : {-1.0, 1.0}) {
        const Pt hip{side * 4 * s * b, hipY};
        const Pt ankle{side * 6 * s, -3 * s};
        // Knees move outward with sag, up to 8.4s from the centre at sag 0.4.
        const Pt knee{side * (6 + 6 * sag) * s, hipY * 0.5 - 1 * s};
        RoundRect(cr, ankle.x - 4 * s, ankle.y - 2 * s, 8 * s, 5 * s, 2 * s);
        FillInk(cr, l.boots, ink);
        Capsule(cr, knee, ankle, 6.5 * s * std::sqrt(b), l.trousers, ink);
        Capsule(cr, hip, knee, 7.5 * s * std::sqrt(b), l.trousers, ink);
    }
    const double top = hipY - 21 * s;
    cairo_move_to(cr, -8 * s * b, hipY + 1 * s);
    cairo_line_to(cr, -10.5 * s * b, top + 3 * s);
    cairo_curve_to(cr, -9 * s * b, top - 1 * s, 9 * s * b, top - 1 * s, 10.5 * s * b, top + 3 * s);
    cairo_line_to(cr, 8 * s * b, hipY + 1 * s);
    cairo_close_path(cr);
    FillInk(cr, l.shirt, ink);
    cairo_move_to(cr, -7.5 * s * b, hipY - 3 * s);
    cairo_line_to(cr, -8.5 * s * b, top + 4 * s);
    cairo_line_to(cr, 8.5 * s * b, top + 4 * s);
    cairo_line_to(cr, 7.5 * s * b, hipY - 3 * s);
    cairo_close_path(cr);
    FillInk(cr, l.vest, ink);
    cairo_rectangle(cr, -8.2 * s * b, hipY - 2.5 * s, 16.4 * s * b, 2.8 * s);
    FillInk(cr, Hex(0x3b2a1c), ink * 0.8);
    // Arms flung out by the hit, then limp along the body.
    static constexpr double kLimp[kFrames] = {0, 0, 0.2, 0.45, 0.7, 1, 1, 1};
    const double limp = kLimp[frame], fling = 1 - limp;
    const Pt rs{-9.5 * s * b, top + 3 * s}, ls{9.5 * s * b, top + 3 * s};
    // Hand target blends the flung and limp poses, e.g. frame 3 (limp 0.45) puts the right hand at
    // about (-5.9s, 6.6s) from the shoulder.
    PaintArm(cr, l, rs, Add(rs, {(-9 * fling - 2 * limp) * s, (-2 * fling + 17 * limp) * s}), l.shirt, 1, true);
    PaintArm(cr, l, ls, Add(ls, {(9 * fling + 2 * limp) * s, (-3 * fling + 17 * limp) * s}), l.shirt, -1, false);
    Capsule(cr, {0, top + 1 * s}, {0, top - 5.5 * s}, 5 * s, l.gear == Gear::kBalaclava ? l.headgear : l.skin, ink);
    // The head lolls by up to -0.25 rad as the arms go limp.
    PaintHeadFront(cr, l, {0, top - 8.5 * s}, -0.25 * (1 - fling));
    // From frame 6 two short strokes are drawn over the eyes, in the same frame as the head.
    if (frame >= 6) {
        // Closed eyes once he lies still.
        cairo_save(cr);
        cairo_translate(cr, 0, top - 8.5 * s);
        for (const double side : {-1.0, 1.0}) {
            cairo_move_to(cr, side * 1.3 * s, -0.6 * s);
            cairo_line_to(cr, side * 3.7 * s, -1 * s);
            StrokeInk(cr, 1.0 * s);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The dust puff lands 40s right of the feet, along the fallen body.
    if (frame == 6) SmokePuffs(cr, cx + 40 * s, ground - 4 * s, 5 * s, 4, 31 + l.kind, Hex(0xd8bf8c));
}

void AddSoldier(std::vector<GraphicItem>& items, const Look& l) {
    // Every picture name is built from the kind and a suffix, so the four kinds produce distinct
    // names.
    auto name = [&](const char* suffix) { return assets::EnemyPicture(l.kind, suffix); };
    items.push_back(Strip(name("_move"), kFrames, l.pw, l.ph, [&](cairo_t* cr, int i) { PaintWalker(cr, l, i); }));
    // Must follow the walk strip directly, because it copies items.back().
    items.push_back(Mirrored(items.back(), name("_move_back")));
    items.push_back(Strip(name("_fight"), kFrames, l.pw, l.ph, [&](cairo_t* cr, int i) { PaintShooter(cr, l, i); }));
    // The dying strip uses the wider deadWidth cells so the fallen body fits.
    items.push_back(Strip(name("_dead"), kFrames, l.deadWidth, l.ph, [&](cairo_t* cr, int i) { PaintDying(cr, l, i); }));
}

}  // namespace

void AddSoldiers(std::vector<GraphicItem>& items) {
    // Each Look sets its own sizes and colours; fields left unset keep the defaults in Look.
    Look rifleman;
    rifleman.kind = 1;
    rifleman.pw = 46, rifleman.ph = 70, rifleman.deadWidth = 96;
    rifleman.shirt = Hex(0xc7ad72), rifleman.trousers = Hex(0x9c8455), rifleman.vest = Hex(0x8f7a4a);
    rifleman.boots = Hex(0x4a3222), rifleman.headgear = Hex(0xb89a5c), rifleman.accent = Hex(0xc0392b);
    rifleman.gear = Gear::kCap, rifleman.gun = Gun::kRifle;
    AddSoldier(items, rifleman);

    Look trooper;
    trooper.kind = 2;
    trooper.pw = 46, trooper.ph = 72, trooper.deadWidth = 98;
    trooper.shirt = Hex(0x5d7a3c), trooper.trousers = Hex(0x4b6330), trooper.vest = Hex(0x3f5228);
    // Gets no arm band, since PaintArm needs accent red above zero.
    trooper.boots = Hex(0x2e2a24), trooper.headgear = Hex(0x4f6a32), trooper.accent = Rgb{};
    trooper.gear = Gear::kHelmet, trooper.gun = Gun::kSmg;
    AddSoldier(items, trooper);

    Look gunner;
    gunner.kind = 3;
    // Gunner and elite use larger cells, so their scale is about 1.083.
    gunner.pw = 56, gunner.ph = 78, gunner.deadWidth = 108;
    gunner.shirt = Hex(0x8a8f94), gunner.trousers = Hex(0x6c7176), gunner.vest = Hex(0x565b60);
    gunner.boots = Hex(0x2b2b2b), gunner.headgear = Hex(0x737980), gunner.accent = Rgb{};
    gunner.gear = Gear::kGoggleHelmet, gunner.gun = Gun::kMachineGun, gunner.bulk = 1.22;
    AddSoldier(items, gunner);

    Look elite;
    elite.kind = 4;
    elite.pw = 56, elite.ph = 78, elite.deadWidth = 108;
    elite.shirt = Hex(0x35363b), elite.trousers = Hex(0x2c2d31), elite.vest = Hex(0x45474d);
    elite.boots = Hex(0x1c1c1e), elite.headgear = Hex(0x2a2a2d), elite.accent = Hex(0xb32b2b);
    // The elite has no backpack, so PaintTorsoSide skips it in the walk.
    elite.gear = Gear::kBalaclava, elite.gun = Gun::kLauncher, elite.bulk = 1.1, elite.backpack = false;
    AddSoldier(items, elite);
}

}  // namespace grostan::gen::art
