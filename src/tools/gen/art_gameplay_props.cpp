/*
 * Draws the game's static props and effects with cairo: palms, adobe houses, a well, rocks,
 * barrels, grass, a control tower, a hangar, a roadside cafe, a half-buried saucer, and overlays
 * such as night tint, burn marks, smoke and flames. Each Paint function draws into a box of width
 * w and height h with y growing downward and the ground at h - 1. It paints back to front, so each
 * shape covers what came before. File-local helpers (bullet holes, cracks, windows, plank doors)
 * are shared by the buildings. Variation comes from Rng objects built from a seed, a variant
 * number or a fixed constant. NightTint and BurnMarks use the ATOP operator, so they only change
 * pixels a prop has already covered and belong after the prop is painted.
 */
#include "art_gameplay_props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "words.h"

namespace grostan::gen::art {

namespace {

// Shared material colors: kAdobe also tints the sill in Window, kWood is used for the house beams
// and well posts, and kStone is used for the well's bricks and rim.
constexpr Rgb kAdobe = Hex(0xdcbb88);
constexpr Rgb kWood = Hex(0x8a5a2e);
constexpr Rgb kStone = Hex(0xa8987e);
constexpr Rgb kGlassDark = Hex(0x2f4a5c);

// The pale halo (1.6r by 1.5r) is filled first and the kInk hole of radius r second, so the hole
// covers the halo's centre; for r = 1.5 that leaves a 2.4 by 2.25 halo around a 1.5 hole.
void BulletHole(cairo_t* cr, double x, double y, double r) {
    Ellipse(cr, x, y, r * 1.6, r * 1.5);
    SetColor(cr, Hex(0xf0dcb4));
    cairo_fill(cr);
    Ellipse(cr, x, y, r, r);
    SetColor(cr, kInk);
    cairo_fill(cr);
}

// A fresh Rng built from seed drives the shape, so it follows from the arguments alone. There are
// four segments of len/4 each, and every step turns the heading by up to ±0.5 rad. The turns add
// up, so the crack can wander up to 2 rad from angle by its end.
void Crack(cairo_t* cr, double x, double y, double len, double angle, uint64_t seed) {
    Rng rng(seed);
    cairo_move_to(cr, x, y);
    double a = angle;
    for (int i = 0; i < 4; ++i) {
        a += rng.Uniform(-0.5, 0.5);
        x += std::cos(a) * len / 4;
        y += std::sin(a) * len / 4;
        cairo_line_to(cr, x, y);
    }
    StrokeInk(cr, 1.0, Hex(0x6b5236));
}

// Window with a dark room behind and open shutters.
void Window(cairo_t* cr, double x, double y, double w, double h, Rgb shutter) {
    // Shutters sit outside the pane: the left one spans x - 0.45w to x and the right one x + w to
    // x + 1.45w, so the whole window covers 1.9w; with w = 14 it runs from x - 6.3 to x + 20.3.
    cairo_rectangle(cr, x - w * 0.45, y, w * 0.45, h);
    FillInk(cr, shutter, 1.2);
    cairo_rectangle(cr, x + w, y, w * 0.45, h);
    FillInk(cr, shutter, 1.2);
    // Each shutter gets three slats at h/4, h/2 and 3h/4, inset 1 px from its sides.
    for (const double sx : {x - w * 0.45, x + w})
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, sx + 1, y + h * k / 4);
            cairo_line_to(cr, sx + w * 0.45 - 1, y + h * k / 4);
            StrokeInk(cr, 0.8, Shade(shutter, 0.55));
        }
    // The dark pane is painted after the shutters. The cross bars through its centre then split it
    // into four panes.
    cairo_rectangle(cr, x, y, w, h);
    FillInk(cr, Hex(0x3a2a22), 1.5);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    StrokeInk(cr, 1.2, Hex(0x6b4a2a));
    // The sill is 2 px wider on each side and 3 px tall, sitting just below the pane.
    cairo_rectangle(cr, x - 2, y + h, w + 4, 3);
    FillInk(cr, Shade(kAdobe, 0.8), 1.0);
}

// With y growing downward, the arc from π to 2π runs over the top. The door's peak is therefore at
// y, and the straight sides start w/2 lower, at y + w/2.
void PlankDoor(cairo_t* cr, double x, double y, double w, double h, Rgb color) {
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + w / 2);
    cairo_arc(cr, x + w / 2, y + w / 2, w / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    FillInk(cr, color, 1.5);
    // Plank lines fall at w/4, w/2 and 3w/4; the bound x + w - 1 stops a line on the right edge.
    // Each of these positions passes the 0.2 to 0.8 test, so every line starts 0.08w below y. At
    // the quarter points the arch is about 0.067w below y, so the lines start just inside it.
    for (double px = x + w / 4; px < x + w - 1; px += w / 4) {
        cairo_move_to(cr, px, y + (px > x + w * 0.2 && px < x + w * 0.8 ? w * 0.08 : w * 0.35));
        cairo_line_to(cr, px, y + h - 1);
        StrokeInk(cr, 0.9, Shade(color, 0.55));
    }
    Ellipse(cr, x + w * 0.78, y + h * 0.58, 1.6, 1.6);
    SetColor(cr, Hex(0xe3c25a));
    cairo_fill(cr);
}

}  // namespace

// The clip rectangle's lower edge is groundY, so only the upper part of the ellipse shows. The
// ellipse centre sits 0.35ry above the ground: with ry = 4, the centre is at groundY - 1.4 and the
// 2.6 px below the ground are cut off. The save/restore pair drops the clip again.
void GroundShadow(cairo_t* cr, double cx, double groundY, double rx, double ry, Rgb ground) {
    cairo_save(cr);
    cairo_rectangle(cr, cx - rx - 1, groundY - 2 * ry, 2 * rx + 2, 2 * ry);
    cairo_clip(cr);
    Ellipse(cr, cx, groundY - ry * 0.35, rx, ry);
    SetColor(cr, Shade(ground, 0.8));
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintPalm(cairo_t* cr, double w, double h, double lean, uint64_t seed) {
    Rng rng(seed);
    // Lean pushes the foot left and the crown right; with w = 100 and lean = 1, the foot is at x =
    // 35 and the crown at x = 68. The trunk is never thinner than 7 px.
    const double bx = w * 0.5 - lean * w * 0.15, by = h - 1;
    const double cx = w * 0.5 + lean * w * 0.18, cy = h * 0.3;
    const double trunkW = std::max(7.0, w * 0.085);
    // Trunk: rings along a bowed curve, thinner at the top.
    const int rings = 14;
    std::vector<Pt> spine;
    // There are rings + 1 = 15 spine points. The sin(tπ) bow is zero at both ends, so the foot and
    // crown stay fixed while the middle bends with lean.
    for (int i = 0; i <= rings; ++i) {
        const double t = static_cast<double>(i) / rings;
        const double bow = std::sin(t * M_PI) * lean * w * 0.12;
        spine.push_back({bx + (cx - bx) * t + bow, by + (cy - by) * t});
    }
    for (int i = 0; i < rings; ++i) {
        const Pt a = spine[i], b = spine[i + 1];
        // Width tapers linearly from trunkW at the foot to 0.6·trunkW at the crown. Each segment
        // reaches 1.2 px wider and 1 px past the next point, so neighbouring rings overlap with no
        // gaps. Ring colors alternate by index parity.
        const double wa = trunkW * (1.0 - 0.4 * i / rings), wb = trunkW * (1.0 - 0.4 * (i + 1) / rings);
        Polygon(cr, {{a.x - wa / 2, a.y}, {a.x + wa / 2, a.y}, {b.x + wb / 2 + 1.2, b.y - 1}, {b.x - wb / 2 - 1.2, b.y - 1}});
        FillInk(cr, i % 2 ? Hex(0x9c7046) : Hex(0x8a6038), 1.2);
    }
    // Fronds: drooping, serrated leaves around the crown.
    static constexpr std::array<double, 9> kAngles = {-2.95, -2.55, -2.1, -1.7, -1.3, -0.95, -0.5, -0.1, 0.3};
    // Frond length is capped by both the width and the height, so a narrow or short canvas keeps
    // the leaves inside.
    const double len = std::min(w * 0.52, h * 0.5);
    auto frond = [&](double angle, double length, Rgb color) {
        // Sideways fronds sag most: |cos| = 1 gives a droop of 0.8, while a frond pointing
        // straight up gets 0.55. The t² term bends the centre line into a parabola that lowers the
        // tip by droop·length.
        const double droop = 0.55 + 0.25 * std::fabs(std::cos(angle));
        std::vector<Pt> top, bottom;
        const int n = 12;
        for (int i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            const double x = cx + std::cos(angle) * length * t;
            const double y = cy + std::sin(angle) * length * t + droop * length * t * t;
            // (dx, dy) is the derivative of the centre line with respect to t, divided by length.
            // Normalised, it is the tangent, and top and bottom are offset along the normal on
            // either side.
            const double dx = std::cos(angle), dy = std::sin(angle) + 2 * droop * t;
            const double nl = std::hypot(dx, dy);
            // The sine profile is 0 at the base, peaks at 0.13·length and returns to 0 at t ≈
            // 0.87. From there it stays 0 to the tip because of the min clamp. Even indices use
            // 0.72 of the width, which gives the leaf its serrated edge.
            const double width = length * 0.13 * std::sin(std::min(1.0, t * 1.15) * M_PI) * (i % 2 ? 1.0 : 0.72);
            top.push_back({x - dy / nl * width, y + dx / nl * width});
            bottom.push_back({x + dy / nl * width, y - dx / nl * width});
        }
        // The top edge runs forward and the bottom edge is appended in reverse, so both make one
        // closed outline.
        std::vector<Pt> leaf = top;
        leaf.insert(leaf.end(), bottom.rbegin(), bottom.rend());
        Polygon(cr, leaf);
        FillInk(cr, color, 1.2);
        cairo_move_to(cr, cx, cy);
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            cairo_line_to(cr, cx + std::cos(angle) * length * t, cy + std::sin(angle) * length * t + droop * length * t * t);
        }
        StrokeInk(cr, 1.0, Shade(color, 0.6));
    };
    // Back fronds are those with sin(a) > -0.6: angles -2.95, -2.55, -0.5, -0.1 and 0.3. They are
    // longer and darker, and the coconuts cover their roots. The test uses the unjittered angle,
    // and each frond consumes two Rng draws in array order.
    for (const double a : kAngles)
        if (std::sin(a) > -0.6) frond(a + rng.Uniform(-0.1, 0.1), len * rng.Uniform(0.85, 1.0), Hex(0x3f7a2c));
    // Three coconuts sit at cx - 4, cx and cx + 4, with the middle one 2 px lower.
    for (int k = 0; k < 3; ++k) {
        Ellipse(cr, cx - 4 + k * 4, cy + 3 + (k % 2) * 2, 3.6, 3.6);
        FillInk(cr, Hex(0x6a4323), 1.0);
    }
    // The remaining four angles (-2.1, -1.7, -1.3, -0.95) point upward on screen. They are drawn
    // last, shorter and lighter, over the coconuts.
    for (const double a : kAngles)
        if (std::sin(a) <= -0.6) frond(a + rng.Uniform(-0.1, 0.1), len * rng.Uniform(0.7, 0.85), Hex(0x5a9a36));
}

void PaintAdobeHouse(cairo_t* cr, double w, double h, int variant) {
    // Variant 1 lets the house run past the right edge (x1 = w + 10) and shows the shaded flank in
    // the 13 px strip on the left. Any other variant mirrors this: x0 = -10, with the flank on the
    // right.
    const bool right = variant == 1;  // stands at the right edge, its left flank in view
    const double top = h * 0.2, base = h - 1;
    const double x0 = right ? 14 : -10, x1 = right ? w + 10 : w - 14;
    // Flank in shade.
    if (right) {
        Polygon(cr, {{x0, top + 4}, {1, top + 10}, {1, base - 2}, {x0, base}});
    } else {
        Polygon(cr, {{x1, top + 4}, {w - 1, top + 10}, {w - 1, base - 2}, {x1, base}});
    }
    FillInk(cr, Shade(kAdobe, 0.72), 1.6);
    // Upper storey.
    const double ux0 = right ? x0 + 30 : x0, ux1 = right ? x1 : x0 + (x1 - x0) * 0.55;
    cairo_rectangle(cr, ux0, 2, ux1 - ux0, top);
    FillInk(cr, Shade(kAdobe, 0.95), 1.6);
    // The window is 14 wide, so the -7 centres it on the upper storey.
    Window(cr, (ux0 + ux1) / 2 - 7, 9, 14, top - 14, Hex(0x3c7fa8));
    // Main block with a ragged parapet.
    cairo_move_to(cr, x0, base);
    cairo_line_to(cr, x0, top + 2);
    // A parapet point is set every 9 px. Truncated x/9 divisible by 3 lifts the point 2 px; with
    // x0 = 14, x = 14, 23, 32 give 1, 2, 3, so the third point is raised.
    for (double x = x0; x < x1; x += 9) cairo_line_to(cr, x + 4.5, top + ((static_cast<int>(x) / 9) % 3 == 0 ? -2 : 0));
    cairo_line_to(cr, x1, top);
    cairo_line_to(cr, x1, base);
    cairo_close_path(cr);
    // The gradient runs light at the top to darker at the base. fill_preserve keeps the path for
    // the outline stroke.
    LinearFill(cr, 0, top, Shade(kAdobe, 1.05), 0, base, Shade(kAdobe, 0.9));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.8);
    // Roof beams poking out under the parapet.
    for (double x = x0 + 10; x < x1 - 4; x += 16) {
        cairo_rectangle(cr, x, top + 5, 5, 4);
        FillInk(cr, kWood, 1.0);
    }
    // Dirt splashed along the foot of the wall.
    cairo_rectangle(cr, x0 + 1, base - 5, x1 - x0 - 2, 4);
    SetColor(cr, Shade(kAdobe, 0.78));
    cairo_fill(cr);
    // The door scales with h. It sits 14 px from x0 for variant 1 and 16 px from x1 otherwise, so
    // it stays on the visible side.
    const double doorW = h * 0.26, doorH = h * 0.42;
    const double doorX = right ? x0 + 14 : x1 - doorW - 16;
    PlankDoor(cr, doorX, base - doorH, doorW, doorH, right ? Hex(0x3f7fb0) : Hex(0x7a4a26));
    // Striped awning over the door.
    const double ay = base - doorH - 8;
    Polygon(cr, {{doorX - 6, ay}, {doorX + doorW + 6, ay}, {doorX + doorW + 10, ay + 9}, {doorX - 10, ay + 9}});
    FillInk(cr, Hex(0xf1e6cf), 1.3);
    // k = 0, 2, 4 pick three of five equal slices for red stripes. The top and bottom corners are
    // interpolated along their own widths (doorW + 12 and doorW + 20), so the stripes follow the
    // slant.
    for (int k = 0; k < 5; k += 2) {
        const double t0 = k / 5.0, t1 = (k + 1) / 5.0;
        const double l0 = doorX - 6 + (doorW + 12) * t0, l1 = doorX - 6 + (doorW + 12) * t1;
        const double b0 = doorX - 10 + (doorW + 20) * t0, b1 = doorX - 10 + (doorW + 20) * t1;
        Polygon(cr, {{l0, ay + 0.7}, {l1, ay + 0.7}, {b1, ay + 8.3}, {b0, ay + 8.3}});
        SetColor(cr, Hex(0xc0392b));
        cairo_fill(cr);
    }
    const double winX = right ? doorX + doorW + 24 : x0 + (x1 - x0) * 0.2;
    // The window is drawn only if winX + 22 stays left of the limit: the canvas edge for variant
    // 1, or x1 otherwise. The bullet hole below is placed from winX whether or not the window is
    // drawn.
    if (winX + 22 < (right ? w : x1)) Window(cr, winX, top + 22, 20, h * 0.2, right ? Hex(0x3f7fb0) : Hex(0x4f8a4a));
    // Battle damage.
    Crack(cr, x1 - 20, top + 12, 22, 2.0, 3 + variant);
    Crack(cr, x0 + 30, base - 18, 18, -0.6, 9 + variant);
    BulletHole(cr, doorX - 12, base - doorH * 0.6, 1.6);
    BulletHole(cr, doorX - 7, base - doorH * 0.75, 1.3);
    BulletHole(cr, winX + 34, top + 16, 1.5);
    cairo_rectangle(cr, x0 + 20, top + 30, 10, 6);
    FillInk(cr, Hex(0xb5835a), 0.9);  // plaster chipped off the bricks
}

void PaintWell(cairo_t* cr, double w, double h, int variant) {
    // The drum's rim sits 42% of h above the base and is rx = 0.4w wide on each side. The rim
    // ellipse is flattened to 0.32 of its width.
    const double cx = w / 2, base = h - 1;
    const double rx = w * 0.4, ry = rx * 0.32;
    const double rimY = base - h * 0.42;
    // Posts, beam and roof first: the wall stands in front of their feet.
    const double postTop = variant == 1 ? rimY - h * 0.38 : rimY - h * 0.48;
    for (const double side : {-1.0, 1.0}) {
        // Posts stand at ±0.82rx and reach 4 px below the rim, so the drum painted later hides
        // their feet.
        cairo_rectangle(cr, cx + side * rx * 0.82 - 2.5, postTop, 5, rimY - postTop + 4);
        FillInk(cr, kWood, 1.3);
    }
    cairo_rectangle(cr, cx - rx * 0.9, postTop + 4, rx * 1.8, 5);
    FillInk(cr, Shade(kWood, 0.85), 1.3);
    if (variant != 1) {
        // The roof triangle spans ±1.08rx and peaks 0.16h above the posts; a ridge line is drawn
        // at 0.07h above them.
        Polygon(cr, {{cx - rx * 1.08, postTop + 2}, {cx, postTop - h * 0.16}, {cx + rx * 1.08, postTop + 2}});
        FillInk(cr, Hex(0xa4432c), 1.5);
        cairo_move_to(cr, cx - rx * 0.5, postTop - h * 0.07);
        cairo_line_to(cr, cx + rx * 0.5, postTop - h * 0.07);
        StrokeInk(cr, 1.0, Hex(0x6e2a1a));
    } else {
        // Crank handle.
        cairo_move_to(cr, cx + rx * 0.82 + 2, postTop + 6);
        cairo_line_to(cr, cx + rx * 1.05, postTop + 10);
        cairo_line_to(cr, cx + rx * 1.05, postTop + 15);
        StrokeInk(cr, 2.0);
    }
    // Rope and bucket.
    cairo_move_to(cr, cx, postTop + 9);
    cairo_line_to(cr, cx, rimY - 8);
    StrokeInk(cr, 1.0, Hex(0x5b4630));
    Polygon(cr, {{cx - 5, rimY - 9}, {cx + 5, rimY - 9}, {cx + 4, rimY - 1}, {cx - 4, rimY - 1}});
    FillInk(cr, Hex(0x7d8288), 1.1);
    // Stone drum.
    cairo_move_to(cr, cx - rx, rimY);
    cairo_line_to(cr, cx - rx, base - ry);
    cairo_curve_to(cr, cx - rx, base + ry * 0.3, cx + rx, base + ry * 0.3, cx + rx, base - ry);
    cairo_line_to(cr, cx + rx, rimY);
    cairo_close_path(cr);
    SetColor(cr, variant == 2 ? Hex(0x9c8f80) : kStone);
    cairo_fill_preserve(cr);
    // The clip keeps the bricks inside the drum outline, and restore removes it afterwards.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Rng rng(17 + variant);
    // There are four courses of 12 px bricks. Odd rows start 6 px further left for a staggered
    // bond, and the clip trims bricks past the drum edge.
    const double rowH = (base - rimY) / 4;
    for (int row = 0; row < 4; ++row) {
        const double y = rimY + row * rowH;
        for (double x = cx - rx - (row % 2) * 6; x < cx + rx; x += 12) {
            RoundRect(cr, x + 1, y + 1, 11, rowH - 1.5, 2.5);
            // Each brick gets a random shade from 0.85 to 1.12. The Rng is built from 17 +
            // variant, so the pattern is tied to the variant.
            SetColor(cr, Shade(kStone, rng.Uniform(0.85, 1.12)));
            cairo_fill_preserve(cr);
            StrokeInk(cr, 0.9, Shade(kStone, 0.55));
        }
    }
    cairo_restore(cr);
    // Drawing the bricks replaced the current path, so the drum outline is rebuilt before it is
    // stroked over the bricks.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx, rimY);
    cairo_line_to(cr, cx - rx, base - ry);
    cairo_curve_to(cr, cx - rx, base + ry * 0.3, cx + rx, base + ry * 0.3, cx + rx, base - ry);
    cairo_line_to(cr, cx + rx, rimY);
    StrokeInk(cr, 1.6);
    // The rim is 4% wider than the drum so it overhangs. The dark opening inside it is 0.78 by
    // 0.66 of that size.
    Ellipse(cr, cx, rimY, rx * 1.04, ry);
    FillInk(cr, Shade(kStone, 1.12), 1.6);
    Ellipse(cr, cx, rimY, rx * 0.78, ry * 0.66);
    FillInk(cr, Hex(0x22303a), 1.2);
}

void PaintStones(cairo_t* cr, double w, double h, uint64_t seed) {
    Rng rng(seed);
    // All three rocks share one Rng, so each later rock's shape depends on the nine draws made by
    // the rocks before it.
    auto rock = [&](double cx, double base, double rw, double rh, Rgb c) {
        std::vector<Pt> pts;
        const int n = 9;
        for (int i = 0; i < n; ++i) {
            // The nine points run from π to 2π. Since sin is negative there, they trace the upper
            // half of an ellipse above base, and the ends at π and 2π close the polygon along the
            // ground. Each radius is scaled by 0.85 to 1.05.
            const double a = M_PI + M_PI * i / (n - 1);
            const double r = rng.Uniform(0.85, 1.05);
            pts.push_back({cx + std::cos(a) * rw * r, base + std::sin(a) * rh * r});
        }
        Polygon(cr, pts);
        LinearFill(cr, cx - rw * 0.3, base - rh, Shade(c, 1.18), cx + rw * 0.4, base, Shade(c, 0.72));
        cairo_fill_preserve(cr);
        StrokeInk(cr, 1.6);
        // One facet catching the sun, one crack.
        Polygon(cr, {pts[3], pts[4], pts[5], {cx, base - rh * 0.45}});
        SetColor(cr, Shade(c, 1.22));
        cairo_fill(cr);
        cairo_move_to(cr, cx + rw * 0.2, base - rh * 0.7);
        cairo_line_to(cr, cx + rw * 0.35, base - rh * 0.35);
        cairo_line_to(cr, cx + rw * 0.25, base - rh * 0.1);
        StrokeInk(cr, 1.0, Shade(c, 0.5));
    };
    const Rgb c = Hex(0xa08a6e);
    // The big rock is drawn first and the smaller ones after it, so the side rocks overlap its
    // flanks.
    rock(w * 0.62, h - 1, w * 0.34, h * 0.92, c);
    rock(w * 0.26, h - 1, w * 0.22, h * 0.55, Shade(c, 0.92));
    rock(w * 0.9, h - 1, w * 0.09, h * 0.3, Shade(c, 1.05));
}

void PaintBarrel(cairo_t* cr, double x, double groundY, double w, double h, Rgb color, int variant) {
    // ry = 0.16w sets the ellipse depth for the lid and the base. The lid is centred at top =
    // groundY - h + ry, so its upper edge reaches groundY - h.
    const double ry = w * 0.16;
    const double top = groundY - h + ry;
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, groundY - ry);
    cairo_curve_to(cr, x, groundY + ry * 0.3, x + w, groundY + ry * 0.3, x + w, groundY - ry);
    cairo_line_to(cr, x + w, top);
    cairo_close_path(cr);
    // The horizontal gradient goes mid, then lit at 30%, then dark at the right. Destroying the
    // pattern right after cairo_set_source is fine because cairo keeps its own reference.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgb lit = Shade(color, 1.25), mid = color, dark = Shade(color, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 0.3, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.5);
    // Hoops sit at a third and two thirds of the straight side. With control points 1.2ry below,
    // each hoop sags 0.9ry at its middle.
    for (const double t : {0.33, 0.66}) {
        const double y = top + (groundY - ry - top) * t;
        cairo_move_to(cr, x + 0.5, y);
        cairo_curve_to(cr, x + 0.5, y + ry * 1.2, x + w - 0.5, y + ry * 1.2, x + w - 0.5, y);
        StrokeInk(cr, 1.3, Shade(color, 0.45));
    }
    if (variant == 1) {
        // Hazard band.
        cairo_save(cr);
        // Variant 1's band covers 38% to 58% of the body height, and cairo_paint fills only the
        // clipped band. Stripes are 3 px wide every 6 px and run from x - 10 to x + w + 10, so
        // their slant still covers both ends of the band.
        cairo_rectangle(cr, x + 1, top + (groundY - top) * 0.38, w - 2, (groundY - top) * 0.2);
        cairo_clip(cr);
        SetColor(cr, Hex(0xf0c419));
        cairo_paint(cr);
        for (double sx = x - 10; sx < x + w + 10; sx += 6) {
            Polygon(cr, {{sx, top + (groundY - top) * 0.6}, {sx + 3, top + (groundY - top) * 0.6},
                         {sx + 9, top + (groundY - top) * 0.36}, {sx + 6, top + (groundY - top) * 0.36}});
            SetColor(cr, kInk);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    } else if (variant == 2) {
        // Toxic sign.
        const double cx = x + w * 0.45, cy = top + (groundY - top) * 0.5;
        Ellipse(cr, cx, cy, w * 0.24, w * 0.24);
        FillInk(cr, Hex(0xf0e04a), 1.0);
        for (int k = 0; k < 3; ++k) {
            const double a = -M_PI / 2 + k * 2 * M_PI / 3;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, w * 0.19, a - 0.45, a + 0.45);
            cairo_close_path(cr);
            SetColor(cr, kInk);
            cairo_fill(cr);
        }
    } else {
        // Rust streaks.
        cairo_move_to(cr, x + w * 0.7, top + 3);
        cairo_line_to(cr, x + w * 0.68, top + (groundY - top) * 0.5);
        StrokeInk(cr, 2.0, Hex(0x8a4a22));
    }
    // The lid is painted last so it covers the top of the body and any band; the small dark
    // ellipse at 68% of the width sits on the lid.
    Ellipse(cr, x + w / 2, top, w / 2, ry);
    FillInk(cr, Shade(color, 1.1), 1.4);
    Ellipse(cr, x + w * 0.68, top, w * 0.08, ry * 0.35);
    FillInk(cr, Shade(color, 0.7), 0.8);
}

void PaintBarrelStack(cairo_t* cr, double w, double h) {
    const double bw = w * 0.38, bh = h * 0.9;
    // The second barrel's ground is 2 px lower and it is drawn later, so it stands in front of the
    // first.
    PaintBarrel(cr, w * 0.06, h - 4, bw, bh, Hex(0x3b6fa0), 0);
    PaintBarrel(cr, w * 0.42, h - 2, bw, bh, Hex(0xb3452c), 1);
    // A third one lying in front, its lid towards the viewer.
    const double cy = h - h * 0.22, r = h * 0.21;
    cairo_rectangle(cr, w * 0.62, cy - r, w * 0.22, 2 * r);
    LinearFill(cr, 0, cy - r, Hex(0x7a8a3a), 0, cy + r, Hex(0x4a5422));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.4);
    Ellipse(cr, w * 0.84, cy, r * 0.45, r);
    FillInk(cr, Hex(0x8e9c4a), 1.4);
    Ellipse(cr, w * 0.84, cy, r * 0.18, r * 0.4);
    FillInk(cr, Hex(0x5a6428), 0.8);
}

void PaintGrass(cairo_t* cr, double w, double h, uint64_t seed, bool dry) {
    Rng rng(seed);
    // Each of the two layers gets w/3.2 blades: w = 64 gives 20 per layer and 40 in all. Each
    // blade uses five Rng draws.
    const int blades = static_cast<int>(w / 3.2);
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < blades; ++i) {
            // Blade feet stay between 12% and 88% of the width.
            const double bx = w * (0.12 + 0.76 * rng.Uniform(0, 1));
            // Lean grows with distance from the centre, up to ±0.9 at the edges, plus ±0.3 jitter,
            // so the tuft fans outward. Length drops by 30% of |lean|, so slanted blades stay
            // shorter.
            const double lean = (bx - w / 2) / (w / 2) * 0.9 + rng.Uniform(-0.3, 0.3);
            const double len = h * rng.Uniform(0.55, 1.0) * (layer ? 0.8 : 1.0) * (1 - 0.3 * std::fabs(lean));
            const double tx = bx + lean * len * 0.7, ty = h - 1 - len;
            const double bw = rng.Uniform(1.8, 3.0);
            // Each blade is two quadratic curves from the left foot up to the tip and back down to
            // the right foot, 2bw wide at the ground.
            cairo_move_to(cr, bx - bw, h - 1);
            QuadTo(cr, bx - bw * 0.3 + lean * len * 0.1, h - 1 - len * 0.6, tx, ty);
            QuadTo(cr, bx + bw * 0.3 + lean * len * 0.2, h - 1 - len * 0.55, bx + bw, h - 1);
            cairo_close_path(cr);
            const Rgb base = dry ? Hex(0xc2a24c) : Hex(0x6f9a3a);
            // The second layer is 0.8 as long and shaded 1.1 instead of 0.9, so it sits shorter
            // and lighter in front of the first.
            FillInk(cr, Shade(base, rng.Uniform(0.8, 1.15) * (layer ? 1.1 : 0.9)), 1.0);
        }
    if (dry) {
        // Dry grass gets three seed dots at 0.3, 0.5 and 0.7 of the width, alternating between
        // 0.2h and 0.35h.
        for (int k = 0; k < 3; ++k) {
            Ellipse(cr, w * (0.3 + 0.2 * k), h * (0.2 + 0.15 * (k % 2)), 2, 2);
            FillInk(cr, Hex(0xe8d27a), 0.8);
        }
    }
}

void PaintControlTower(cairo_t* cr, double w, double h) {
    // The centre sits at 0.46w, so the stairs on the right (out to cx + 0.38w = 0.84w) still fit.
    // The cab spans 14% to 34% of the height.
    const double base = h - 1, cx = w * 0.46;
    const double cabTop = h * 0.14, cabBot = h * 0.34;
    // Shaft, wider at the foot.
    Polygon(cr, {{cx - w * 0.2, cabBot}, {cx + w * 0.2, cabBot}, {cx + w * 0.3, base}, {cx - w * 0.3, base}});
    LinearFill(cr, cx - w * 0.3, 0, Hex(0xe6dccb), cx + w * 0.3, 0, Hex(0xb1a590));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.8);
    // Shaft windows are spaced 18 px apart and stop 20 px above the base, clear of the 26 px door
    // below.
    for (double y = cabBot + 14; y < base - 20; y += 18) {
        cairo_rectangle(cr, cx - 5, y, 10, 8);
        FillInk(cr, kGlassDark, 1.2);
    }
    PlankDoor(cr, cx - 9, base - 26, 18, 25, Hex(0x5f6f7a));
    // Outside stairs.
    cairo_move_to(cr, cx + w * 0.3, base - 4);
    cairo_line_to(cr, cx + w * 0.22, cabBot + 6);
    cairo_move_to(cr, cx + w * 0.38, base - 4);
    cairo_line_to(cr, cx + w * 0.28, cabBot + 6);
    StrokeInk(cr, 1.6);
    // t = 0.05, 0.13, …, 0.93 gives 12 treads. Each tread's ends move 0.08w and 0.10w along the
    // two stringers, matching their slopes from 0.3 to 0.22 and from 0.38 to 0.28.
    for (double t = 0.05; t < 1; t += 0.08) {
        const double y = base - 4 + (cabBot + 6 - base + 4) * t;
        cairo_move_to(cr, cx + w * 0.3 - 0.08 * w * t, y);
        cairo_line_to(cr, cx + w * 0.38 - 0.1 * w * t, y);
        StrokeInk(cr, 1.1);
    }
    // Glass cab with a slanted roof, one pane shot out.
    Polygon(cr, {{cx - w * 0.34, cabTop}, {cx + w * 0.34, cabTop}, {cx + w * 0.28, cabBot}, {cx - w * 0.28, cabBot}});
    FillInk(cr, Hex(0x5fa7c8), 1.8);
    for (int k = 1; k < 4; ++k) {
        const double t = k / 4.0;
        cairo_move_to(cr, cx - w * 0.34 + w * 0.68 * t, cabTop);
        cairo_line_to(cr, cx - w * 0.28 + w * 0.56 * t, cabBot);
        StrokeInk(cr, 1.4);
    }
    Polygon(cr, {{cx - w * 0.3, cabTop + 3}, {cx - w * 0.22, cabTop + 3}, {cx - w * 0.27, cabBot - 3}});
    SetColor(cr, Hex(0xcfeaf5));
    cairo_fill(cr);
    Polygon(cr, {{cx + w * 0.02, cabTop + 2}, {cx + w * 0.15, cabTop + 2}, {cx + w * 0.13, cabBot - 2}, {cx + w * 0.05, cabBot - 2}});
    FillInk(cr, Hex(0x1d2a33), 1.0);
    // The eave is wider than the cab (±0.4w) and rises 6 px, covering the cab's top edge.
    Polygon(cr, {{cx - w * 0.4, cabTop + 1}, {cx + w * 0.4, cabTop + 1}, {cx + w * 0.34, cabTop - 6}, {cx - w * 0.34, cabTop - 6}});
    FillInk(cr, Hex(0x8e3a2c), 1.6);
    cairo_rectangle(cr, cx - w * 0.3, cabBot, w * 0.6, 5);
    FillInk(cr, Hex(0xd8cdb8), 1.4);
    // Antenna with a light and a torn windsock.
    cairo_move_to(cr, cx + w * 0.2, cabTop - 6);
    cairo_line_to(cr, cx + w * 0.2, 2);
    StrokeInk(cr, 1.5);
    Ellipse(cr, cx + w * 0.2, 3, 2.5, 2.5);
    FillInk(cr, Hex(0xe0402a), 1.0);
    // The windsock is 22 px long, 9 px deep at its pole and 4 px at its end.
    Polygon(cr, {{cx - w * 0.15, cabTop - 14}, {cx - w * 0.15 + 22, cabTop - 11}, {cx - w * 0.15 + 22, cabTop - 7}, {cx - w * 0.15, cabTop - 5}});
    FillInk(cr, Hex(0xf08a24), 1.2);
    cairo_move_to(cr, cx - w * 0.15, cabTop - 6);
    cairo_line_to(cr, cx - w * 0.15, cabTop - 16);
    StrokeInk(cr, 1.5);
}

void PaintHangar(cairo_t* cr, double w, double h) {
    const double base = h - 1;
    const double fx0 = 4, fx1 = w * 0.72, archTop = h * 0.08;
    // Long corrugated side running off to the right.
    Polygon(cr, {{fx1 * 0.5, archTop}, {w + 5, archTop - 10}, {w + 5, base - 4}, {fx1, base}});
    LinearFill(cr, 0, archTop, Hex(0xa9aeb0), 0, base, Hex(0x70777b));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.8);
    // Ribs start 6 px past the front. Each rib's ends follow the roof slope above and a 4 px rise
    // along the bottom edge.
    for (double x = fx1 + 6; x < w; x += 7) {
        cairo_move_to(cr, x, archTop - (x - fx1 * 0.5) / (w - fx1 * 0.5) * 10 + 4);
        cairo_line_to(cr, x, base - 4 * (x - fx1) / (w - fx1) - 2);
        StrokeInk(cr, 0.9, Hex(0x5a6064));
    }
    // Arched front.
    const double cx = (fx0 + fx1) / 2, rx = (fx1 - fx0) / 2;
    cairo_move_to(cr, fx0, base);
    cairo_line_to(cr, fx0, base - h * 0.35);
    // The curve's controls at archTop - 4 set the peak. With h = 100, the peak is at 0.25·64 +
    // 0.75·4 = 19.
    cairo_curve_to(cr, fx0, archTop - 4, fx1, archTop - 4, fx1, base - h * 0.35);
    cairo_line_to(cr, fx1, base);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xc4c8c6));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (double x = fx0 + 5; x < fx1; x += 6) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, base);
        StrokeInk(cr, 0.8, Hex(0x8f9594));
    }
    cairo_restore(cr);
    StrokeInk(cr, 1.8);
    // Sliding doors, half open on a dark hall.
    const double dx0 = cx - rx * 0.62, dx1 = cx + rx * 0.62, dy = base - h * 0.62;
    cairo_rectangle(cr, dx0, dy, dx1 - dx0, base - dy);
    FillInk(cr, Hex(0x1f2326), 1.6);
    cairo_rectangle(cr, dx0, dy, (dx1 - dx0) * 0.3, base - dy);
    FillInk(cr, Hex(0x7f8a5a), 1.5);
    cairo_rectangle(cr, dx1 - (dx1 - dx0) * 0.3, dy, (dx1 - dx0) * 0.3, base - dy);
    FillInk(cr, Hex(0x7f8a5a), 1.5);
    // The number is placed by text path at 0.16h, then filled and outlined like the other shapes.
    SelectFont(cr, h * 0.16);
    cairo_move_to(cr, cx - h * 0.05, archTop + h * 0.3);
    cairo_text_path(cr, "7");
    FillInk(cr, Hex(0xf2efe6), 1.2);
    BulletHole(cr, dx0 - 6, dy + 10, 1.5);
    BulletHole(cr, dx1 + 8, dy + 20, 1.5);
}

void PaintRoadsideCafe(cairo_t* cr, double w, double h) {
    const double base = h - 1;
    // Heights follow h, but the door, sign, pump and tyres are placed at fixed pixel offsets from
    // x0 = 22. The building runs 8 px past the right edge.
    const double x0 = 22, x1 = w + 8, roof = h * 0.3, floor2 = h * 0.56;
    // Left flank in shade.
    Polygon(cr, {{x0, roof}, {4, roof + 8}, {4, base - 3}, {x0, base}});
    FillInk(cr, Shade(Hex(0xd9c09a), 0.7), 1.8);
    cairo_rectangle(cr, x0, roof, x1 - x0, base - roof);
    LinearFill(cr, 0, roof, Hex(0xe3cda8), 0, base, Hex(0xc7ab80));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.8);
    cairo_rectangle(cr, x0, floor2 - 4, x1 - x0, 5);
    FillInk(cr, Hex(0x9a5a3a), 1.2);
    // Upper windows go every 48 px from x0 + 16 for as long as x stays below w - 20.
    for (double x = x0 + 16; x < w - 20; x += 48) Window(cr, x, roof + 12, 22, floor2 - roof - 24, Hex(0x3f7fb0));
    // Shop window and door under a striped awning.
    cairo_rectangle(cr, x0 + 12, floor2 + 24, 84, base - floor2 - 34);
    FillInk(cr, Hex(0x33505f), 1.6);
    Polygon(cr, {{x0 + 18, floor2 + 28}, {x0 + 34, floor2 + 28}, {x0 + 22, base - 14}});
    SetColor(cr, Hex(0x7fb3c8));
    cairo_fill(cr);
    PlankDoor(cr, x0 + 108, base - 52, 28, 51, Hex(0x6b3a22));
    // The awning is 146 px wide on top and 166 px below. k = 0, 2, 4, 6, 8 colors five of its nine
    // slices.
    Polygon(cr, {{x0 + 4, floor2 + 6}, {x0 + 150, floor2 + 6}, {x0 + 160, floor2 + 20}, {x0 - 6, floor2 + 20}});
    FillInk(cr, Hex(0xf1e6cf), 1.4);
    for (int k = 0; k < 9; k += 2) {
        const double a0 = x0 + 4 + 146 * k / 9.0, a1 = x0 + 4 + 146 * (k + 1) / 9.0;
        const double b0 = x0 - 6 + 166 * k / 9.0, b1 = x0 - 6 + 166 * (k + 1) / 9.0;
        Polygon(cr, {{a0, floor2 + 7}, {a1, floor2 + 7}, {b1, floor2 + 19}, {b0, floor2 + 19}});
        SetColor(cr, Hex(0x2f7d5a));
        cairo_fill(cr);
    }
    // Sign board on the roof.
    for (const double px : {x0 + 40, x0 + 140}) {
        cairo_rectangle(cr, px, roof - 18, 4, 18);
        FillInk(cr, Hex(0x55514a), 1.2);
    }
    // The board spans x0 + 20 to x0 + 170 on posts at x0 + 40 and x0 + 140. Its height is roof -
    // 18, so it ends where the posts begin.
    RoundRect(cr, x0 + 20, 2, 150, roof - 18, 4);
    FillInk(cr, Hex(0xf3ead2), 2.0);
    SelectFont(cr, (roof - 18) * 0.72);
    cairo_text_extents_t ext;
    // The std::string holds the text so the c_str pointer stays valid for both the measurement and
    // the text path.
    const std::string sign = Say("КАФЕ");
    const char* word = sign.c_str();
    cairo_text_extents(cr, word, &ext);
    // The text is centred on x0 + 95, the board's midpoint. Subtracting x_bearing and y_bearing
    // centres the drawn glyph box rather than the text origin.
    cairo_move_to(cr, x0 + 95 - ext.width / 2 - ext.x_bearing, 2 + (roof - 18) / 2 - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, word);
    FillInk(cr, Hex(0xc0392b), 1.2);
    // Fuel pump and a stack of tyres by the door.
    const double pumpX = x0 + 160;
    RoundRect(cr, pumpX, base - 44, 20, 43, 3);
    FillInk(cr, Hex(0xc8362a), 1.6);
    cairo_rectangle(cr, pumpX + 4, base - 38, 12, 10);
    FillInk(cr, Hex(0xf3ead2), 1.0);
    cairo_move_to(cr, pumpX + 20, base - 30);
    cairo_curve_to(cr, pumpX + 30, base - 28, pumpX + 28, base - 14, pumpX + 24, base - 10);
    StrokeInk(cr, 2.0);
    // The three tyres are stacked 8 px apart, with a smaller dark ellipse on each for the hole.
    for (int k = 0; k < 3; ++k) {
        Ellipse(cr, x0 + 200, base - 5 - k * 8, 13, 5);
        FillInk(cr, Hex(0x2b2a28), 1.4);
        Ellipse(cr, x0 + 200, base - 5 - k * 8, 6, 2.2);
        FillInk(cr, Hex(0x55514a), 0.8);
    }
    BulletHole(cr, x0 + 60, roof + 8, 1.5);
    BulletHole(cr, x0 + 180, floor2 + 30, 1.6);
    Crack(cr, x0 + 4, floor2 + 30, 24, 0.5, 41);
}

void PaintSaucer(cairo_t* cr, double w, double h, Rgb sand) {
    const double cx = w * 0.52, cy = h * 0.5;
    cairo_save(cr);
    // The saucer is drawn in a frame centred at (0.52w, 0.5h) and tilted by -0.2 rad. restore
    // returns to the plain frame before the sand, so the sand stays level and covers the lower
    // part.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.2);
    const double rx = w * 0.45, ry = h * 0.2;
    // Glass dome with a green glow inside, cracked.
    Ellipse(cr, -rx * 0.05, -ry * 0.6, rx * 0.36, ry * 1.6);
    // The radial glow runs from a 2 px core to the dome's width. As with the barrel, the pattern
    // can be released once it is set as the source.
    cairo_pattern_t* glow = cairo_pattern_create_radial(-rx * 0.05, -ry * 0.6, 2, -rx * 0.05, -ry * 0.6, rx * 0.36);
    cairo_pattern_add_color_stop_rgb(glow, 0, 0.75, 1.0, 0.7);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.2, 0.55, 0.45);
    cairo_set_source(cr, glow);
    cairo_pattern_destroy(glow);
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.8);
    cairo_move_to(cr, -rx * 0.2, -ry * 1.7);
    cairo_line_to(cr, -rx * 0.08, -ry * 1.1);
    cairo_line_to(cr, -rx * 0.15, -ry * 0.6);
    cairo_move_to(cr, -rx * 0.08, -ry * 1.1);
    cairo_line_to(cr, rx * 0.06, -ry * 0.9);
    StrokeInk(cr, 1.2, Hex(0xe9fff0));
    // Hull: a metal disc with a rim of lights.
    Ellipse(cr, 0, 0, rx, ry);
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, -ry, 0, ry);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.86, 0.88, 0.9);
    cairo_pattern_add_color_stop_rgb(metal, 0.45, 0.62, 0.65, 0.7);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.32, 0.34, 0.4);
    cairo_set_source(cr, metal);
    cairo_pattern_destroy(metal);
    cairo_fill_preserve(cr);
    StrokeInk(cr, 2.0);
    Ellipse(cr, 0, ry * 0.1, rx * 0.96, ry * 0.35);
    StrokeInk(cr, 1.2, Hex(0x4a4e58));
    // t runs from -0.85 to 0.83 in steps of 0.21. ly follows the near half of the inner ring
    // (ry·0.1 plus 0.35ry·√(1 - t²)), so the lights sit along its front edge. Lights 3 and 7 are
    // dark; the rest alternate by parity.
    for (int k = 0; k < 9; ++k) {
        const double t = -0.85 + k * 0.21;
        const double lx = rx * 0.93 * t, ly = ry * 0.1 + ry * 0.35 * std::sqrt(std::max(0.0, 1 - t * t));
        Ellipse(cr, lx, ly, 3.2, 2.4);
        FillInk(cr, k == 3 || k == 7 ? Hex(0x3a3e46) : (k % 2 ? Hex(0x9dff8a) : Hex(0xffe27a)), 1.0);
    }
    // A torn gash in the hull.
    Polygon(cr, {{rx * 0.45, -ry * 0.3}, {rx * 0.62, -ry * 0.05}, {rx * 0.5, ry * 0.35}, {rx * 0.38, ry * 0.05}});
    FillInk(cr, Hex(0x1a1c22), 1.3);
    cairo_restore(cr);
    // Sand thrown up against the buried side.
    cairo_move_to(cr, -2, h - 1);
    cairo_curve_to(cr, w * 0.1, h * 0.58, w * 0.42, h * 0.62, w * 0.62, h * 0.8);
    cairo_curve_to(cr, w * 0.78, h * 0.9, w * 0.9, h * 0.86, w + 2, h - 1);
    cairo_close_path(cr);
    LinearFill(cr, 0, h * 0.6, Shade(sand, 1.12), 0, h, Shade(sand, 0.92));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.6);
    // The fixed seed 77 ties the 14 sand specks to this function rather than to any argument. The
    // specks fall in the band from 82% to 97% of h.
    Rng rng(77);
    for (int i = 0; i < 14; ++i) {
        Ellipse(cr, rng.Uniform(w * 0.05, w * 0.95), rng.Uniform(h * 0.82, h * 0.97), rng.Uniform(1, 2.5), 1);
        SetColor(cr, Shade(sand, 0.75));
        cairo_fill(cr);
    }
}

void NightTint(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    // ATOP keeps the destination's alpha, so the 50% blue only darkens pixels already painted and
    // leaves transparent areas clear. save/restore puts the operator back.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.36, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

void BurnMarks(cairo_t* cr, double w, double h, uint64_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    // Seven 7-pointed stars with radii of 6% to 14% of w, inner radius 0.6 of outer, are placed in
    // the middle 80% by 60% of the box. ATOP keeps them on the prop.
    for (int i = 0; i < 7; ++i) {
        const double x = rng.Uniform(0.1, 0.9) * w, y = rng.Uniform(0.2, 0.8) * h, r = rng.Uniform(0.06, 0.14) * w;
        Star(cr, x, y, r, r * 0.6, 7, rng.Uniform(0, 1));
        cairo_set_source_rgba(cr, 0.12, 0.1, 0.08, 0.55);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void SmokeColumn(cairo_t* cr, double x, double bottom, double top, double width, uint64_t seed) {
    Rng rng(seed);
    const int n = 6;
    struct Puff {
        double x, y, r;
        Rgb c;
    };
    std::vector<Puff> puffs;
    // Levels run from the top (i = n - 1) down, so lower puffs are pushed later and drawn over
    // higher ones. At t = 0 the radius is 0.2·width; at t = 1 it is 0.52·width, offset right by
    // 1.1·width. With width = 20, that is r = 4 at the bottom and r = 10.4 at the top, 22 px to
    // the right.
    for (int i = n - 1; i >= 0; --i) {
        const double t = static_cast<double>(i) / (n - 1);
        const double r = width * (0.2 + 0.32 * t);
        const double cx = x + std::pow(t, 1.5) * width * 1.1;
        // At t = 1, cy = top + r, so the top puff's upper edge reaches about top. Each level adds
        // three jittered puffs, for 18 in all.
        const double cy = bottom + (top + r - bottom) * t;
        const Rgb c = Mix(Hex(0x3f3b38), Hex(0x9a948e), t);
        for (int k = 0; k < 3; ++k)
            puffs.push_back({cx + rng.Uniform(-0.6, 0.6) * r, cy + rng.Uniform(-0.35, 0.35) * r, r * rng.Uniform(0.6, 0.85), c});
    }
    for (const Puff& p : puffs) {
        Ellipse(cr, p.x, p.y, p.r, p.r * 0.9);
        SetColor(cr, p.c);
        cairo_fill_preserve(cr);
        StrokeInk(cr, 1.0, Shade(p.c, 0.6));
    }
    // Highlights are a second pass so they sit over every puff body, not just their own.
    for (const Puff& p : puffs) {
        Ellipse(cr, p.x - p.r * 0.25, p.y - p.r * 0.3, p.r * 0.45, p.r * 0.32);
        SetColor(cr, Shade(p.c, 1.2));
        cairo_fill(cr);
    }
}

void Flame(cairo_t* cr, double x, double y, double size) {
    // tongue only builds the path and sets the source, leaving the fill to the caller. The tip
    // sits at x + 0.05·size, 1.5·size·k above y.
    auto tongue = [&](double k, Rgb c) {
        cairo_move_to(cr, x - size * 0.5 * k, y);
        cairo_curve_to(cr, x - size * 0.6 * k, y - size * 0.6 * k, x - size * 0.1 * k, y - size * 0.8 * k, x + size * 0.05, y - size * 1.5 * k);
        cairo_curve_to(cr, x + size * 0.2 * k, y - size * 0.9 * k, x + size * 0.6 * k, y - size * 0.6 * k, x + size * 0.5 * k, y);
        cairo_close_path(cr);
        SetColor(cr, c);
    };
    // The outer tongue (k = 1) is filled and outlined; the inner one (k = 0.6) is filled on top
    // without an outline.
    tongue(1.0, Hex(0xf06a1a));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.0, Hex(0x8a2a06));
    tongue(0.6, Hex(0xffd23a));
    cairo_fill(cr);
}

Camera PaintModelFit(cairo_t* cr, const Model& model, double yaw, double elevation, double w, double h, double topRoom) {
    // The model is first measured at scale 1 with no offset. The scale is the smaller of the width
    // fit (2 px margins on each side) and the height fit (room for margin, topRoom and 1 px). With
    // w = 100, h = 80, topRoom = 10 and bounds of 40 by 20, the fits are 96/40 = 2.4 and 67/20 =
    // 3.35, so the scale is 2.4.
    const Bounds b = Measure(model, Camera::Ortho(yaw, elevation, 1, 0, 0));
    const double margin = 2;
    const double scale = std::min((w - 2 * margin) / (b.x1 - b.x0), (h - margin - topRoom - 1) / (b.y1 - b.y0));
    // ox centres the bounds horizontally, and oy puts the bottom of the bounds on h - 1. The
    // returned camera lets the caller map further points with the same projection.
    const double ox = w / 2 - scale * (b.x0 + b.x1) / 2;
    const double oy = h - 1 - scale * b.y1;
    const Camera cam = Camera::Ortho(yaw, elevation, scale, ox, oy);
    Render(cr, model, cam);
    return cam;
}

}  // namespace grostan::gen::art
