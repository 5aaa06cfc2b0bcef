// Hit sparks, explosions, balloon bonuses, their burst, and the two signs
// of the level intro.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art_gameplay.h"
#include "words.h"

namespace grostan::gen::art {

namespace {

// A cartoon cloud: overlapping discs sharing one ink outline.
struct Disc {
    double x, y, r;
};

// All the ink discs, each enlarged by `ink`, are filled first as one path and the plain discs then
// go on top. The outline thus shows only around the outer edge of the union, with no seams where
// discs overlap. An ink of 0 skips the rim.
void Cloud(cairo_t* cr, const std::vector<Disc>& discs, Rgb fill, double ink, Rgb inkColor = kInk) {
    if (ink > 0) {
        for (const Disc& d : discs) Ellipse(cr, d.x, d.y, d.r + ink, d.r + ink);
        SetColor(cr, inkColor);
        cairo_fill(cr);
    }
    for (const Disc& d : discs) Ellipse(cr, d.x, d.y, d.r, d.r);
    SetColor(cr, fill);
    cairo_fill(cr);
}

std::vector<Disc> Lumps(double cx, double cy, double radius, int count, uint64_t seed, double spread = 0.55) {
    Rng rng(seed);
    // A central disc at 0.75 radius plus `count` discs on a jittered ring. With radius 40 and
    // spread 0.55, ring discs are 12–20.8 px in radius and centred 16.5–25.3 px out. The same seed
    // always gives the same lumps.
    std::vector<Disc> d{{cx, cy, radius * 0.75}};
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count + rng.Uniform(-0.3, 0.3);
        const double r = radius * rng.Uniform(0.3, 0.52);
        const double out = radius * spread * rng.Uniform(0.75, 1.15);
        d.push_back({cx + std::cos(a) * out, cy + std::sin(a) * out, r});
    }
    return d;
}

// ---- Hit mark: the game puts its top-left corner on the shot, so the spark starts there.

void PaintSpark(cairo_t* cr, int frame) {
    // frame must be 0–4 to index the five-entry tables, matching the five patterns of the "popal"
    // strip.
    const double cx = 7, cy = 7;
    // A fixed seed gives every frame the same nine directions and length factors, so the sparks
    // only grow and fade between frames.
    Rng rng(600);
    static constexpr double kReach[5] = {9, 15, 20, 23, 24};
    static constexpr double kCore[5] = {6, 7.5, 5, 2.5, 0};
    for (int i = 0; i < 9; ++i) {
        // Ricochet sparks fly mostly away from the corner.
        const double a = rng.Uniform(-0.5, 2.1);
        const double len = kReach[frame] * rng.Uniform(0.6, 1.0);
        // From frame 2 the sparks detach from the centre. For a 16 px spark in frame 2, only the
        // part from 8.8 px to 16 px remains.
        const double from = frame >= 2 ? len * 0.55 : 2;
        const Pt p0{cx + std::cos(a) * from, cy + std::sin(a) * from};
        const Pt p1{cx + std::cos(a) * len, cy + std::sin(a) * len};
        Capsule(cr, p0, p1, frame >= 3 ? 1.4 : 2.0, frame >= 3 ? Hex(0xff9a3a) : Hex(0xffe27a), 0.8);
    }
    // The core shrinks to 0 in the last frame, which then has no star.
    if (kCore[frame] > 0) {
        Star(cr, cx, cy, kCore[frame] * 1.5, kCore[frame] * 0.6, 6, frame * 0.4);
        FillInk(cr, frame <= 1 ? Hex(0xfffbe0) : Hex(0xffc040), 1.0);
    }
    if (frame >= 3) Cloud(cr, {{cx + 3, cy + 2, 3.5}, {cx + 7, cy + 1, 2.8}}, Hex(0x9a948e), 0.8, Hex(0x5a5550));
}

// ---- Explosion.

void PaintExplosion(cairo_t* cr, int frame, double size) {
    // s rescales a layout designed for a 120 px cell; AddEffects passes 120, so s is 1.
    const double c = size / 2;
    const double s = size / 120;
    // The seed changes with the frame, so the debris scatter and the lump shapes are drawn afresh
    // in each frame.
    Rng rng(700 + frame);
    // Fireball grows, then turns into a rising smoke cloud.
    static constexpr double kFire[10] = {16, 30, 42, 50, 52, 46, 34, 20, 8, 0};
    static constexpr double kSmoke[10] = {0, 0, 0, 28, 38, 44, 46, 45, 41, 34};
    static constexpr double kRise[10] = {0, 0, 0, 2, 4, 7, 10, 13, 15, 17};
    // Smoke is painted first so the fireball covers it while both show.
    if (kSmoke[frame] > 0) {
        // The smoke lightens over time; in frame 3 it is a third of the way from dark to pale
        // grey.
        const Rgb smoke = Mix(Hex(0x4a4440), Hex(0x9a938c), frame / 9.0);
        Cloud(cr, Lumps(c, c - kRise[frame] * s, kSmoke[frame] * s, 9, 710 + frame, 0.6), smoke, 2.0 * s + 0.6);
        // Smaller squashed lumps up and to the left, 20% towards white, act as highlights on the
        // cloud.
        for (const Disc& d : Lumps(c - 6 * s, c - kRise[frame] * s - 8 * s, kSmoke[frame] * s * 0.5, 5, 720 + frame)) {
            Ellipse(cr, d.x, d.y, d.r * 0.55, d.r * 0.45);
            SetColor(cr, Shade(smoke, 1.2));
            cairo_fill(cr);
        }
    }
    if (kFire[frame] > 0) {
        const double r = kFire[frame] * s;
        // Three nested layers: an outer ball with a dark red rim (yellow in frames 0–1, orange
        // later), a 0.68 middle, and a 0.38 core nudged up-left. The fire rises half as fast as
        // the smoke.
        Cloud(cr, Lumps(c, c - kRise[frame] * s * 0.5, r, 8, 730 + frame), frame < 2 ? Hex(0xffd23a) : Hex(0xf0641e), 2.0 * s + 0.6,
              Hex(0x7a2406));
        Cloud(cr, Lumps(c, c - kRise[frame] * s * 0.5, r * 0.68, 7, 740 + frame), Hex(0xffa82a), 0);
        Cloud(cr, Lumps(c - r * 0.1, c - kRise[frame] * s * 0.5 - r * 0.1, r * 0.38, 5, 750 + frame), Hex(0xfff3b0), 0);
    }
    if (frame >= 1 && frame <= 6) {
        // Debris thrown out.
        for (int i = 0; i < 7; ++i) {
            // Angles between −0.05π and −0.95π point into the upper half, since negative y is up.
            const double a = -M_PI * rng.Uniform(0.05, 0.95);
            const double d = (20 + frame * 9) * s * rng.Uniform(0.8, 1.1);
            // Debris flies 9 px further out per frame and drops by frame² × 0.8; in frame 6 that
            // drop is 28.8 × s.
            const double x = c + std::cos(a) * d, y = c + std::sin(a) * d + frame * frame * 0.8 * s;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.Uniform(0, 6) + frame);
            cairo_rectangle(cr, -3 * s, -2 * s, 6 * s, 4 * s);
            FillInk(cr, Hex(0x3a3632), 1.0);
            cairo_restore(cr);
        }
    }
    // Frame 0 gets a pale flash star on top of everything.
    if (frame == 0) {
        Star(cr, c, c, 40 * s, 14 * s, 10, 0.1);
        SetColor(cr, Hex(0xfff8d0));
        cairo_fill(cr);
    }
}

// ---- Balloon bonuses.

constexpr int kBonusW = 46, kBonusH = 66, kBonusFrames = 4;

using Icon = std::function<void(cairo_t*)>;  // drawn around (0, 0), about 28 x 26

void IconBomb(cairo_t* cr) {
    Ellipse(cr, 0, 2, 11, 11);
    // The gradient runs light at the upper left to near-black at the lower right. Filling with the
    // path kept and then stroking does FillInk's work with a gradient source.
    LinearFill(cr, -8, -6, Hex(0x55585e), 8, 10, Hex(0x17181b));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.6);
    cairo_rectangle(cr, -4, -11, 8, 5);
    FillInk(cr, Hex(0x6a6d72), 1.3);
    cairo_move_to(cr, 0, -11);
    cairo_curve_to(cr, 2, -15, 6, -14, 7, -17);
    StrokeInk(cr, 1.6, Hex(0x8a6a3a));
    Star(cr, 7.5, -17.5, 4.5, 1.8, 6, 0.2);
    FillInk(cr, Hex(0xffd23a), 0.8);
    Ellipse(cr, -4, -2, 3, 2);
    SetColor(cr, Hex(0xb9bcc2));
    cairo_fill(cr);
}

void IconMed(cairo_t* cr) {
    RoundRect(cr, -13, -9, 26, 20, 3);
    FillInk(cr, Hex(0xf6f3ea), 1.6);
    cairo_rectangle(cr, -5, -12, 10, 4);
    FillInk(cr, Hex(0x8a8f94), 1.2);  // handle
    cairo_rectangle(cr, -3, -5, 6, 13);
    cairo_rectangle(cr, -7.5, -0.5, 15, 4.5);
    SetColor(cr, Hex(0xd92b2b));
    cairo_fill(cr);
}

void IconHeart(cairo_t* cr) {
    cairo_move_to(cr, 0, 11);
    cairo_curve_to(cr, -16, 0, -12, -14, 0, -6);
    cairo_curve_to(cr, 12, -14, 16, 0, 0, 11);
    cairo_close_path(cr);
    LinearFill(cr, 0, -12, Hex(0xff5a6a), 0, 11, Hex(0xb3122a));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.6);
    Ellipse(cr, -6, -5, 3, 2);
    SetColor(cr, Hex(0xffd2d8));
    cairo_fill(cr);
}

void IconCoin(cairo_t* cr) {
    Ellipse(cr, 0, 0, 12, 12);
    LinearFill(cr, -10, -10, Hex(0xffe27a), 10, 10, Hex(0xc8901c));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.6);
    Ellipse(cr, 0, 0, 9, 9);
    StrokeInk(cr, 1.0, Hex(0x9a6a10));
    // The "$" is centred on the coin through its measured ink box.
    SelectFont(cr, 16);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "$", &e);
    cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
    cairo_text_path(cr, "$");
    FillInk(cr, Hex(0x2f7d3a), 0.9);
}

void IconSkull(cairo_t* cr) {
    // The crossbones are tilted ±0.7 rad and drawn first so the skull covers their middle.
    for (const double a : {0.7, -0.7}) {
        cairo_save(cr);
        cairo_rotate(cr, a);
        RoundRect(cr, -14, 6, 28, 4.5, 2);
        FillInk(cr, Hex(0xefe9da), 1.2);
        cairo_restore(cr);
    }
    Ellipse(cr, 0, -3, 11, 10);
    FillInk(cr, Hex(0xf4efe2), 1.6);
    RoundRect(cr, -6, 3, 12, 7, 2);
    FillInk(cr, Hex(0xf4efe2), 1.4);
    for (const double x : {-4.5, 4.5}) {
        Ellipse(cr, x, -3, 3.4, 3.8);
        SetColor(cr, kInk);
        cairo_fill(cr);
    }
    Polygon(cr, {{0, 0}, {-1.8, 3}, {1.8, 3}});
    SetColor(cr, kInk);
    cairo_fill(cr);
    for (const double x : {-3.0, 0.0, 3.0}) {
        cairo_move_to(cr, x, 6);
        cairo_line_to(cr, x, 9.5);
        StrokeInk(cr, 1.0);
    }
}

void IconStrike(cairo_t* cr) {
    // A shell diving onto a target.
    Ellipse(cr, 0, 7, 13, 5);
    FillInk(cr, Hex(0xf6f3ea), 1.3);
    Ellipse(cr, 0, 7, 8, 3);
    FillInk(cr, Hex(0xd92b2b), 1.0);
    Ellipse(cr, 0, 7, 3, 1.2);
    SetColor(cr, Hex(0xf6f3ea));
    cairo_fill(cr);
    cairo_save(cr);
    // The shell is turned 2 rad so its nose points down-left towards the target painted above.
    cairo_translate(cr, 3, -4);
    cairo_rotate(cr, 2.0);
    RoundRect(cr, -9, -3.5, 14, 7, 2);
    FillInk(cr, Hex(0x7a8440), 1.3);
    cairo_move_to(cr, 5, -3.5);
    cairo_curve_to(cr, 9, -3, 11, -1, 11, 0);
    cairo_curve_to(cr, 11, 1, 9, 3, 5, 3.5);
    cairo_close_path(cr);
    FillInk(cr, Hex(0xd92b2b), 1.3);
    Polygon(cr, {{-9, -3.5}, {-13, -6.5}, {-12, 0}, {-13, 6.5}, {-9, 3.5}});
    FillInk(cr, Hex(0x55603a), 1.2);
    cairo_restore(cr);
}

void IconAmmo(cairo_t* cr) {
    // Three cartridges 8 px apart are fanned by 0.18 rad each from the centre one.
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, -8 + k * 8, 0);
        cairo_rotate(cr, (k - 1) * 0.18);
        cairo_move_to(cr, -3, -4);
        cairo_curve_to(cr, -3, -10, -1, -13, 0, -13);
        cairo_curve_to(cr, 1, -13, 3, -10, 3, -4);
        cairo_close_path(cr);
        FillInk(cr, Hex(0xc9833a), 1.2);
        RoundRect(cr, -3.6, -4.5, 7.2, 15, 1.2);
        LinearFill(cr, -3.6, 0, Hex(0xf6d36a), 3.6, 0, Hex(0xb8892a));
        cairo_fill_preserve(cr);
        StrokeInk(cr, 1.2);
        cairo_restore(cr);
    }
}

void PaintBalloon(cairo_t* cr, int frame, Rgb balloon, const Icon& icon) {
    // Four frames swing left, centre, right, centre; frame must be below kBonusFrames.
    static constexpr double kSway[kBonusFrames] = {-0.12, 0.0, 0.12, 0.0};
    const double sway = kSway[frame];
    // The balloon is built upwards, 29 units above the knot, while the string and the prize hang
    // below it.
    const Pt knot{kBonusW / 2.0, 30};
    // Balloon, tilting against the sway.
    cairo_save(cr);
    cairo_translate(cr, knot.x, knot.y);
    // The balloon tilts opposite to the string by half the angle, so the two pivot about the knot.
    cairo_rotate(cr, -sway * 0.5);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -19, -6, -17, -29, 0, -29);
    cairo_curve_to(cr, 17, -29, 19, -6, 0, 0);
    cairo_close_path(cr);
    // An off-centre radial gradient places the light spot up and to the left; lit is 45% towards
    // white and dark is 70% of the colour.
    cairo_pattern_t* p = cairo_pattern_create_radial(-5, -19, 2, 0, -14, 18);
    const Rgb lit = Shade(balloon, 1.45), dark = Shade(balloon, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, balloon.r, balloon.g, balloon.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.6);
    Ellipse(cr, -6, -20, 3.2, 5);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
    Polygon(cr, {{0, -1}, {-3, 3}, {3, 3}});
    FillInk(cr, dark, 1.0);
    cairo_restore(cr);
    // The string and the prize swinging under it.
    cairo_save(cr);
    // The string starts 3 px below the knot. The icon, drawn in the same rotated frame 21 px
    // further down, swings with it.
    cairo_translate(cr, knot.x, knot.y + 3);
    cairo_rotate(cr, sway);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -2, 4, 2, 7, 0, 10);
    StrokeInk(cr, 1.2, Hex(0x3a3430));
    cairo_translate(cr, 0, 21);
    icon(cr);
    cairo_restore(cr);
}

void PaintPop(cairo_t* cr, int frame) {
    // The burst is centred at y 16, inside the area the balloon body covered.
    const double cx = kBonusW / 2.0, cy = 16;
    // A fixed seed throws the same twelve pieces along the same paths in every frame; only the
    // time changes.
    Rng rng(800);
    static constexpr std::array<Rgb, 5> kConfetti = {Hex(0xd92b2b), Hex(0xf0c419), Hex(0x2f9a4a), Hex(0x2f6fd0), Hex(0xf6f3ea)};
    if (frame <= 1) {
        Star(cr, cx, cy, 17 + frame * 4, 8, 10, 0.2);
        FillInk(cr, frame == 0 ? Hex(0xfffbe0) : Hex(0xffe27a), 1.4);
    }
    // Rubber shreds and confetti fly out, then flutter down.
    for (int i = 0; i < 12; ++i) {
        const double a = rng.Uniform(0, 2 * M_PI);
        const double v = rng.Uniform(6, 10);
        // t runs 0.5–5.5. Outward travel stops at t 2.5 and falling starts after t 1.5 at 7 px per
        // step. In frame 5 a piece is 2.5 × v out and has dropped 28 px.
        const double t = frame + 0.5;
        const double x = cx + std::cos(a) * v * std::min(t, 2.5);
        const double y = cy + std::sin(a) * v * std::min(t, 2.5) + std::max(0.0, t - 1.5) * 7;
        // Pieces that would fall within 3 px of the cell bottom are left out.
        if (y > kBonusH - 3) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + frame * 0.9);
        // The last two frames shrink the pieces to 70%.
        const double k = frame >= 4 ? 0.7 : 1.0;
        cairo_rectangle(cr, -3 * k, -1.6 * k, 6 * k, 3.2 * k);
        FillInk(cr, kConfetti[i % kConfetti.size()], 0.9);
        cairo_restore(cr);
    }
}

// ---- Intro signs.

void TextPath(cairo_t* cr, const char* russian, double size, double cx, double cy, double squeeze) {
    // The text is measured as returned by Say; the move_to offsets then place the centre of its
    // ink box on (cx, cy).
    const std::string words = Say(russian);
    const char* utf8 = words.c_str();
    SelectFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8, &e);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Only the width is squeezed. The measured offsets are scaled by the same factor, so the text
    // stays centred on cx.
    cairo_scale(cr, squeeze, 1);
    cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
    cairo_text_path(cr, utf8);
    // The path is already in device space, so restoring the matrix keeps it squeezed.
    cairo_restore(cr);
}

// Bold letters: a thick ink rim, a warm gradient and a light top edge.
void PaintSignText(cairo_t* cr, const char* utf8, double size, double cx, double cy, double squeeze, Rgb top, Rgb bottom) {
    // A dark copy, shifted down-right by 5% and 7% of the size, is filled first as a drop shadow.
    TextPath(cr, utf8, size, cx + size * 0.05, cy + size * 0.07, squeeze);
    SetColor(cr, Hex(0x3a1a08));
    cairo_fill(cr);
    TextPath(cr, utf8, size, cx, cy, squeeze);
    SetColor(cr, kInk);
    // The ink is 14% of the size wide, and the gradient fill laid over it hides its inner half.
    cairo_set_line_width(cr, size * 0.14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // The gradient runs from top to bottom over ±0.4 of the size around cy.
    LinearFill(cr, 0, cy - size * 0.4, top, 0, cy + size * 0.4, bottom);
    cairo_fill(cr);
}

}  // namespace

void AddEffects(std::vector<GraphicItem>& items) {
    // The pattern counts match the painters' tables: 5 spark frames, 10 explosion frames, and 6
    // pop frames.
    items.push_back(Strip("popal", 5, 28, 28, [](cairo_t* cr, int i) { PaintSpark(cr, i); }));
    items.push_back(Strip("gotov", 10, 120, 120, [](cairo_t* cr, int i) { PaintExplosion(cr, i, 120); }));
    items.push_back(Strip("Bonus_dead", 6, kBonusW, kBonusH, [](cairo_t* cr, int i) { PaintPop(cr, i); }));

    struct Bonus {
        const char* name;
        Rgb balloon;
        Icon icon;
    };
    // Each bonus pairs a strip name with a balloon colour and the icon hung under it.
    const Bonus bonuses[] = {
        {"bomb", Hex(0xd8342a), IconBomb},      {"med", Hex(0xf2efe6), IconMed},      {"Life", Hex(0xff6fa0), IconHeart},
        {"dollar", Hex(0x3aa84a), IconCoin},    {"Cherep", Hex(0x6a3a8a), IconSkull}, {"artobstrel", Hex(0xf08a24), IconStrike},
        {"ocher", Hex(0x2f7fd0), IconAmmo},
    };
    // The painter captures b by reference, which holds because Strip calls it before returning.
    for (const Bonus& b : bonuses)
        items.push_back(Strip(b.name, kBonusFrames, kBonusW, kBonusH, [&](cairo_t* cr, int i) { PaintBalloon(cr, i, b.balloon, b.icon); }));

    // "В БОЙ!" bursts in: grows past its size, settles, a star flares behind.
    constexpr int kFightW = 320, kFightH = 110, kFightFrames = 10;
    // The scale overshoots to 1.18 in frame 5 before settling at 1.0, while the tilt unwinds from
    // −0.3 rad to 0.
    static constexpr double kScale[kFightFrames] = {0.15, 0.32, 0.55, 0.8, 1.05, 1.18, 1.1, 1.0, 0.97, 1.0};
    static constexpr double kTurn[kFightFrames] = {-0.3, -0.22, -0.14, -0.07, 0.02, 0.05, 0.03, 0.0, -0.01, 0.0};
    items.push_back(Strip("Fight", kFightFrames, kFightW, kFightH, [&](cairo_t* cr, int i) {
        // The origin is moved to the cell centre so the flare, the rotation and the scale all
        // pivot there.
        cairo_translate(cr, kFightW / 2.0, kFightH / 2.0);
        if (i >= 4) {
            // A wide flare behind the words.
            const double k = std::min(1.0, (i - 3) / 3.0);
            cairo_save(cr);
            // The horizontal stretch makes a wide flare; the matrix is restored before FillInk so
            // the ink stroke is not stretched.
            cairo_scale(cr, 2.45, 1);
            Star(cr, 0, 0, 52 * k + 6, 34 * k + 4, 16, 0.1 * i);
            cairo_restore(cr);
            FillInk(cr, Hex(0xfff0a0), 2.0);
        }
        cairo_rotate(cr, kTurn[i]);
        cairo_scale(cr, kScale[i], kScale[i]);
        PaintSignText(cr, "В БОЙ!", 64, 0, 0, 0.95, Hex(0xffd84a), Hex(0xd8281a));
    }));
}

}  // namespace grostan::gen::art
