/*
 * Shared drawing toolkit for the interface pictures, built on cairo. It provides colour helpers, a
 * seeded generator for repeatable randomness, and lettering that runs text through Say before
 * measuring or painting it, layering a shadow, glow, outline, gradient fill and optional stencil
 * band. Steel plates, framed panels, insets and buttons build on one another: DrawButton sizes its
 * plate from ButtonBox, then draws a fitted label or an arrow. Finished canvases leave through
 * OpaqueItem or KeyedItem, which apply an ordered dither so the later RGB565 truncation bands
 * less.
 */
#include "art_interface_style.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "words.h"

namespace grostan::gen::iface {

// Linear blend with no clamping: t = 0 gives a, t = 1 gives b, and 0.6 lands 60% of the way toward
// b.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Scales each channel and clamps it to 0..1, so factors above 1 brighten without overflowing. For
// example, 0.6 on {0.30, 0.10, 0.11} gives {0.18, 0.06, 0.066}.
Rgb Shade(Rgb c, double k) {
    return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0), std::clamp(c.b * k, 0.0, 1.0)};
}

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// Linear congruential step. The result is the state shifted right by 8 and divided by 2^24; with a
// 32-bit state that is 24 random bits, a value in [0, 1).
double Rng::Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
}

Box FromHot(const layout::HotRect& r) {
    // Hot rectangles hold inclusive corners, hence the +1: X1 = 10, X2 = 19 gives width 10.
    return {double(r.X1), double(r.Y1), double(r.X2 - r.X1 + 1), double(r.Y2 - r.Y1 + 1)};
}

layout::HotRect Intersect(const layout::HotRect& a, const layout::HotRect& b) {
    // Fields run X1, X2, Y1, Y2. When the rectangles do not overlap, the result has X2 below X1 or
    // Y2 below Y1; nothing checks for that.
    return {std::max(a.X1, b.X1), std::min(a.X2, b.X2), std::max(a.Y1, b.Y1), std::min(a.Y2, b.Y2)};
}

void RoundedRect(cairo_t* cr, const Box& b, double r) {
    // A new sub-path keeps cairo from drawing a line from any current point to the first arc. The
    // arcs then run clockwise from the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.Right() - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.Right() - r, b.Bottom() - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.Bottom() - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ChamferRect(cairo_t* cr, const Box& b, double c) {
    // An octagon: each corner is cut by c on both sides.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, b.x + c, b.y);
    cairo_line_to(cr, b.Right() - c, b.y);
    cairo_line_to(cr, b.Right(), b.y + c);
    cairo_line_to(cr, b.Right(), b.Bottom() - c);
    cairo_line_to(cr, b.Right() - c, b.Bottom());
    cairo_line_to(cr, b.x + c, b.Bottom());
    cairo_line_to(cr, b.x, b.Bottom() - c);
    cairo_line_to(cr, b.x, b.y + c);
    cairo_close_path(cr);
}

// ---- Lettering.

namespace {

void ApplyFont(cairo_t* cr, const TextStyle& s) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           s.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t m;
    // Condense narrows glyphs only horizontally: size 40 with condense 0.92 yields 36.8 by 40 font
    // units.
    cairo_matrix_init_scale(&m, s.size * s.condense, s.size);
    cairo_set_font_matrix(cr, &m);
}

double AlignedX(cairo_t* cr, const std::string& utf8, double x, const TextStyle& s, Align align) {
    // Left keeps x. Centre subtracts half the advance width, and any other alignment subtracts the
    // whole width.
    if (align == Align::kLeft) return x;
    const double w = TextWidth(cr, utf8, s);
    return align == Align::kCenter ? x - w / 2 : x - w;
}

}  // namespace

cairo_text_extents_t TextExtents(cairo_t* cr, const std::string& russian, const TextStyle& s) {
    const std::string utf8 = Say(russian);
    // Save/restore keeps the font change from leaking into the caller's context.
    cairo_save(cr);
    ApplyFont(cr, s);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    cairo_restore(cr);
    return e;
}

// Uses the pen advance rather than the ink width, so spacing matches how strings join when placed
// side by side.
double TextWidth(cairo_t* cr, const std::string& utf8, const TextStyle& s) { return TextExtents(cr, utf8, s).x_advance; }

// A fixed ratio of the size; 40 gives 29.2. It centres text vertically and places both the fill
// gradient and the stencil band.
double CapHeight(const TextStyle& s) { return s.size * 0.73; }

void DrawText(cairo_t* cr, const std::string& russian, double x, double baseline, const TextStyle& s, Align align) {
    const std::string utf8 = Say(russian);
    x = AlignedX(cr, utf8, x, s, align);
    cairo_save(cr);
    ApplyFont(cr, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // The shadow is filled and then stroked at the outline width, so it matches the outlined
    // letter rather than the bare glyph.
    if (s.shadow > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + s.shadow, baseline + s.shadow);
        cairo_text_path(cr, utf8.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, s.outlineWidth * 2);
        cairo_stroke(cr);
    }

    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, utf8.c_str());

    if (s.glow > 0) {
        // Three strokes go from widest and faintest to narrowest and strongest. With glow 4 and
        // outline 2 the widths are 12, 9.6 and 7.2 at alphas 0.10, 0.18 and 0.30.
        const double widths[] = {2.0, 1.4, 0.8};
        const double alphas[] = {0.10, 0.18, 0.30};
        for (int i = 0; i < 3; ++i) {
            cairo_set_line_width(cr, s.glow * widths[i] + s.outlineWidth * 2);
            SetColor(cr, s.glowColor, alphas[i]);
            cairo_stroke_preserve(cr);
        }
    }
    if (s.outlineWidth > 0) {
        // Doubled because the fill painted next over the same path hides the inner half of the
        // stroke.
        cairo_set_line_width(cr, s.outlineWidth * 2);
        SetColor(cr, s.outline);
        cairo_stroke_preserve(cr);
    }

    const double cap = CapHeight(s);
    // The gradient runs from the top of the capitals (fill) to the baseline (fillBottom); pad
    // extend holds those colours beyond.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline - cap, 0, baseline);
    AddStop(fill, 0, s.fill);
    AddStop(fill, 1, s.fillBottom);
    cairo_set_source(cr, fill);
    if (s.stencil) {
        // A band left unfilled across the letters: they read as sprayed through a stencil.
        const double band = std::max(1.5, s.size * 0.07);
        const double mid = baseline - cap * 0.47;
        cairo_save(cr);
        cairo_new_path(cr);
        // A huge rectangle plus the band with the even-odd rule clips away only the band. The
        // earlier outline strokes stay visible across it.
        cairo_rectangle(cr, -10000, -10000, 20000, 20000);
        cairo_rectangle(cr, -10000, mid - band / 2, 20000, band);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        // The clip consumed the text path, so it is rebuilt before the fill.
        cairo_new_path(cr);
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, utf8.c_str());
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(fill);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void DrawTextMid(cairo_t* cr, const std::string& utf8, double x, double cy, const TextStyle& s, Align align) {
    // Moves the baseline down by half the cap height so the capitals centre on cy: size 40 at cy
    // 268 puts the baseline at 282.6.
    DrawText(cr, utf8, x, cy + CapHeight(s) / 2, s, align);
}

TextStyle Fit(cairo_t* cr, const std::string& utf8, TextStyle s, double maxWidth) {
    const double w = TextWidth(cr, utf8, s);
    // Only ever shrinks, assuming width scales with size: width 500 with max 390 turns size 40
    // into 31.2.
    if (w > maxWidth) s.size *= maxWidth / w;
    return s;
}

double FlowText(cairo_t* cr, const std::vector<std::string>& paragraphs, const FlowArea& area, const TextStyle& s,
                double lineHeight, double paragraphGap, double baseline) {
    // Greedy wrap: each paragraph is split on whitespace and lines are filled word by word.
    // Returns the baseline after the last paragraph gap, so callers can continue below.
    const double space = TextWidth(cr, " ", s);
    for (const std::string& paragraph : paragraphs) {
        std::string body = Say(paragraph);  // whole paragraphs are translated, then broken into lines
        double indent = 0;
        // A paragraph starting with a hyphen and a space becomes a bullet. The marker is removed
        // and the lines are indented by 0.9 of the size.
        const bool bullet = body.rfind("- ", 0) == 0;
        if (bullet) {
            body = body.substr(2);
            indent = s.size * 0.9;
        }
        std::istringstream words(body);
        std::vector<std::string> list;
        for (std::string w; words >> w;) list.push_back(w);

        size_t i = 0;
        bool first = true;
        while (i < list.size()) {
            // A line whose vertical extent (size above to 0.3 size below the baseline) overlaps
            // the avoid box must end 8 px before that box's left edge.
            const double top = baseline - s.size, bottom = baseline + s.size * 0.3;
            double right = area.column.Right();
            if (area.avoid.w > 0 && bottom > area.avoid.y && top < area.avoid.Bottom()) right = area.avoid.x - 8;
            const double left = area.column.x + indent;
            // The first word of a line is always taken, even when it is too wide. An overlong word
            // overflows rather than stalling the loop.
            std::string line = list[i++];
            double width = TextWidth(cr, line, s);
            while (i < list.size()) {
                const double next = TextWidth(cr, list[i], s);
                if (left + width + space + next > right) break;
                line += " " + list[i++];
                width += space + next;
            }
            if (bullet && first) {
                const double d = s.size * 0.32;
                // The square marker is 0.32 of the size, centred on half cap height and drawn at
                // the column edge inside the indent gap, on the paragraph's first line only.
                cairo_rectangle(cr, area.column.x + 2, baseline - CapHeight(s) / 2 - d / 2, d, d);
                SetColor(cr, s.outline);
                cairo_set_line_width(cr, 2);
                cairo_stroke_preserve(cr);
                SetColor(cr, color::kAmber);
                cairo_fill(cr);
            }
            DrawText(cr, line, left, baseline, s);
            baseline += lineHeight;
            first = false;
        }
        // The gap is added after every paragraph, the last one included.
        baseline += paragraphGap;
    }
    return baseline;
}

// ---- Textures and plates.

namespace {

// A soft irregular blob around (cx, cy).
void BlobPath(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry) {
    // Nine points around an ellipse, each radius scaled by a random 0.55..1.15. The curve passes
    // through the midpoints between neighbours and uses the points as controls, so the outline
    // stays smooth. Each blob draws nine values, so blob count shifts every later blob.
    constexpr int kPoints = 9;
    double px[kPoints], py[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * M_PI * i / kPoints;
        const double k = rng.Range(0.55, 1.15);
        px[i] = cx + std::cos(a) * rx * k;
        py[i] = cy + std::sin(a) * ry * k;
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, (px[kPoints - 1] + px[0]) / 2, (py[kPoints - 1] + py[0]) / 2);
    for (int i = 0; i < kPoints; ++i) {
        const int n = (i + 1) % kPoints;
        const double mx = (px[i] + px[n]) / 2, my = (py[i] + py[n]) / 2;
        cairo_curve_to(cr, px[i], py[i], px[i], py[i], mx, my);
    }
    cairo_close_path(cr);
}

}  // namespace

void FillCamouflage(cairo_t* cr, const Box& b, uint32_t seed, double k) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    SetColor(cr, Shade({0.36, 0.38, 0.22}, k));
    cairo_paint(cr);
    const Rgb layers[] = {{0.45, 0.42, 0.27}, {0.20, 0.27, 0.13}, {0.27, 0.21, 0.13}, {0.09, 0.10, 0.07}};
    const double sizes[] = {70, 55, 42, 26};
    for (int l = 0; l < 4; ++l) {
        // The count grows with area and shrinks with blob size, plus 3. In a 100 by 100 box, layer
        // 0 gets 0 + 3 = 3 blobs and layer 3 gets 5 + 3 = 8.
        const int count = static_cast<int>(b.w * b.h / (sizes[l] * sizes[l] * 2.6)) + 3;
        SetColor(cr, Shade(layers[l], k));
        for (int i = 0; i < count; ++i) {
            // Centres may fall 30 px outside the box, so blobs cross its edges; the clip trims
            // them.
            const double cx = rng.Range(b.x - 30, b.Right() + 30), cy = rng.Range(b.y - 30, b.Bottom() + 30);
            const double rx = sizes[l] * rng.Range(0.6, 1.4), ry = rx * rng.Range(0.4, 0.8);
            BlobPath(cr, rng, cx, cy, rx, ry);
        }
        // Each layer's blobs share one path and one fill; the four layers go from large and light
        // to small and dark.
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void DrawRivet(cairo_t* cr, double x, double y, double r) {
    // A shadow disc offset down-right is drawn first. The steel disc's gradient focus sits
    // up-left, which places the highlight.
    cairo_arc(cr, x + 0.6, y + 0.8, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
    AddStop(p, 0, {0.88, 0.89, 0.84});
    AddStop(p, 0.5, color::kSteel);
    AddStop(p, 1, color::kSteelDark);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DrawScratches(cairo_t* cr, const Box& b, uint32_t seed, int count) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    // Each scratch is stroked alone so it gets its own alpha of 0.04..0.12. Its angle stays within
    // 0.5 rad of horizontal.
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(b.x, b.Right()), y = rng.Range(b.y, b.Bottom());
        const double len = rng.Range(6, 26), a = rng.Range(-0.5, 0.5);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a) * len, y + std::sin(a) * len);
        cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Range(0.04, 0.12));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void DrawHazardStripes(cairo_t* cr, const Box& b, double stripe) {
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    SetColor(cr, {0.85, 0.66, 0.12});
    cairo_paint(cr);
    SetColor(cr, {0.08, 0.08, 0.06});
    // Dark parallelograms, stripe wide on a 2 * stripe period, slanted by the strip height.
    // Starting b.h left and ending b.h right of the box fills both corners; the clip trims the
    // overhang.
    for (double x = b.x - b.h; x < b.Right() + b.h; x += stripe * 2) {
        cairo_move_to(cr, x, b.Bottom());
        cairo_line_to(cr, x + b.h, b.y);
        cairo_line_to(cr, x + b.h + stripe, b.y);
        cairo_line_to(cr, x + stripe, b.Bottom());
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

struct PlateColors {
    Rgb top, bottom, border;
};

PlateColors ColorsOf(PlateLook look) {
    // Anything not lit or off, including values outside the enum, falls through to the normal
    // colours.
    switch (look) {
        case PlateLook::kLit:
            return {{0.66, 0.58, 0.22}, {0.38, 0.30, 0.08}, {0.20, 0.12, 0.02}};
        case PlateLook::kOff:
            return {{0.25, 0.27, 0.21}, {0.14, 0.15, 0.12}, color::kInk};
        case PlateLook::kNormal:
            break;
    }
    return {{0.42, 0.45, 0.25}, {0.22, 0.25, 0.13}, color::kInk};
}

}  // namespace

void DrawPlate(cairo_t* cr, const Box& b, PlateLook look, double cut) {
    const auto [top, bottom, border] = ColorsOf(look);
    cairo_save(cr);
    // The border colour fills the full chamfer; the 2 px inset face is painted over it, leaving a
    // 2 px rim.
    ChamferRect(cr, b, cut);
    SetColor(cr, border);
    cairo_fill(cr);

    const Box face = b.Inset(2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, face.y, 0, face.Bottom());
    AddStop(g, 0, top);
    AddStop(g, 0.55, Mix(top, bottom, 0.6));
    AddStop(g, 1, bottom);
    // The face chamfer is one smaller so its cut edges stay parallel to the rim; the max keeps it
    // at least 1.
    ChamferRect(cr, face, std::max(1.0, cut - 1));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // Clips to the face path kept by fill_preserve. The bevel strokes and lit rim show only inside
    // the face, and half of each 2 px stroke is cut away.
    cairo_clip(cr);

    // Bevel: light upper-left edge, dark lower-right edge.
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, face.x, face.Bottom() - cut);
    cairo_line_to(cr, face.x, face.y + cut);
    cairo_line_to(cr, face.x + cut, face.y);
    cairo_line_to(cr, face.Right() - cut, face.y);
    cairo_set_source_rgba(cr, 1, 1, 0.85, look == PlateLook::kLit ? 0.55 : 0.28);
    cairo_stroke(cr);
    cairo_move_to(cr, face.Right(), face.y + cut);
    cairo_line_to(cr, face.Right(), face.Bottom() - cut);
    cairo_line_to(cr, face.Right() - cut, face.Bottom());
    cairo_line_to(cr, face.x + cut, face.Bottom());
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);

    if (look == PlateLook::kLit) {
        // Inner amber rim: the lit button glows from its edges.
        ChamferRect(cr, face.Inset(2), std::max(1.0, cut - 2));
        cairo_set_line_width(cr, 2);
        SetColor(cr, color::kAmber, 0.85);
        cairo_stroke(cr);
        cairo_pattern_t* shine = cairo_pattern_create_radial(face.Cx(), face.Cy(), 0, face.Cx(), face.Cy(),
                                                             std::max(face.w, face.h) * 0.6);
        AddStop(shine, 0, color::kAmberLight, 0.30);
        AddStop(shine, 1, color::kAmber, 0.0);
        cairo_set_source(cr, shine);
        cairo_paint(cr);
        cairo_pattern_destroy(shine);
    }
    cairo_restore(cr);

    // Only plates at least 70 by 34 get corner rivets, the same threshold DrawButton uses for its
    // wider text margin. With cut 8 the inset is 11 px.
    if (b.h >= 34 && b.w >= 70) {
        const double inset = std::max(7.0, cut + 3);
        for (const double x : {b.x + inset, b.Right() - inset})
            for (const double y : {b.y + inset - 1, b.Bottom() - inset + 1}) DrawRivet(cr, x, y, 2.6);
    }
}

void DrawFramedPanel(cairo_t* cr, const Box& b, uint32_t seed) {
    // Steel frame.
    cairo_pattern_t* steel = cairo_pattern_create_linear(b.x, b.y, b.Right(), b.Bottom());
    AddStop(steel, 0, {0.52, 0.55, 0.52});
    AddStop(steel, 0.5, {0.34, 0.37, 0.35});
    AddStop(steel, 1, {0.24, 0.26, 0.25});
    ChamferRect(cr, b, 14);
    cairo_set_source(cr, steel);
    cairo_fill(cr);
    cairo_pattern_destroy(steel);
    // Scratch count follows the perimeter: a 464 by 540 board gets 167.
    DrawScratches(cr, b, seed, static_cast<int>((b.w + b.h) / 6));
    ChamferRect(cr, b.Inset(1), 13);
    cairo_set_line_width(cr, 2);
    SetColor(cr, color::kInk);
    cairo_stroke(cr);

    // Dark olive field, sunk into the frame.
    const Box field = b.Inset(14);
    ChamferRect(cr, field, 8);
    SetColor(cr, color::kOliveDeep);
    cairo_fill(cr);
    cairo_save(cr);
    ChamferRect(cr, field.Inset(2), 7);
    cairo_clip(cr);
    // Offsetting the seed by 7 gives the camouflage a different random sequence from the
    // scratches. The group lets the whole pattern be composited at 35%.
    cairo_push_group(cr);
    FillCamouflage(cr, field, seed + 7, 0.55);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    // A vertical wash of the field colour, strongest in the middle, that darkens the camouflage
    // further.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, field.y, 0, field.Bottom());
    AddStop(shade, 0, color::kOliveDeep, 0.55);
    AddStop(shade, 0.5, color::kOliveDeep, 0.72);
    AddStop(shade, 1, color::kOliveDeep, 0.55);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    // Inner shadow along the top and left edges.
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, field.x, field.Bottom());
    cairo_line_to(cr, field.x, field.y);
    cairo_line_to(cr, field.Right(), field.y);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    ChamferRect(cr, field, 8);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.25);
    cairo_stroke(cr);

    // Rivets along the frame.
    const int across = std::max(2, static_cast<int>(b.w / 70));
    for (int i = 0; i <= across; ++i) {
        const double x = b.x + 24 + (b.w - 48) * i / across;
        DrawRivet(cr, x, b.y + 7, 3);
        DrawRivet(cr, x, b.Bottom() - 7, 3);
    }
    const int down = std::max(2, static_cast<int>(b.h / 70));
    for (int i = 0; i <= down; ++i) {
        const double y = b.y + 24 + (b.h - 48) * i / down;
        DrawRivet(cr, b.x + 7, y, 3);
        DrawRivet(cr, b.Right() - 7, y, 3);
    }
}

void DrawInset(cairo_t* cr, const Box& b) {
    // A recessed well: dark fill, an inner shadow clipped to the top and left, then a faint khaki
    // rim half a pixel outside.
    RoundedRect(cr, b, 3);
    SetColor(cr, {0.05, 0.06, 0.04}, 0.85);
    cairo_fill(cr);
    cairo_save(cr);
    RoundedRect(cr, b, 3);
    cairo_clip(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, b.x, b.Bottom());
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, b.Right(), b.y);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    RoundedRect(cr, {b.x - 0.5, b.y - 0.5, b.w + 1, b.h + 1}, 3.5);
    cairo_set_line_width(cr, 1);
    SetColor(cr, color::kKhaki, 0.35);
    cairo_stroke(cr);
}

void DrawTitlePlate(cairo_t* cr, const Box& b, const std::string& title, double size) {
    DrawPlate(cr, b, PlateLook::kNormal, 10);
    TextStyle s;
    s.size = size;
    s.fill = color::kSand;
    s.fillBottom = color::kKhaki;
    s.outlineWidth = 2.5;
    s.stencil = true;
    s.shadow = 2;
    // The title is shrunk to leave 30 px on each side of the plate.
    s = Fit(cr, title, s, b.w - 60);
    DrawTextMid(cr, title, b.Cx(), b.Cy(), s);
}

// ---- Buttons.

Box ButtonBox(const ButtonSpec& b) {
    // An explicit plate rectangle wins. Otherwise the box starts at the later of the hot area's
    // and lit picture's top-left corner and ends at the hot area's inclusive bottom-right. For
    // example, X1 = 100, X2 = 299 and lit.X = 96 give left 100, width 200.
    if (b.plate) return FromHot(*b.plate);
    const int left = std::max(b.area.X1, b.lit.X), top = std::max(b.area.Y1, b.lit.Y);
    return {double(left), double(top), double(b.area.X2 + 1 - left), double(b.area.Y2 + 1 - top)};
}

ButtonSpec PairedNo(const ButtonSpec& yes, const layout::HotRect& no, const layout::Placement& lit) {
    const Box y = ButtonBox(yes);
    // The no button takes the yes width and is centred in its own area: for X1 = 400, X2 = 599 and
    // width 150, left = (400 + 599 + 1 - 150) / 2 = 425. Its top is the lower of the two buttons'
    // tops.
    const int width = static_cast<int>(y.w), left = (no.X1 + no.X2 + 1 - width) / 2;
    return {{left, left + width - 1, std::max(no.Y1, static_cast<int>(y.y)), no.Y2}, lit, "НЕТ", yes.fontSize};
}

namespace {

TextStyle ButtonText(PlateLook look, double size) {
    TextStyle s;
    s.size = size;
    s.outlineWidth = 2;
    s.stencil = true;
    // Lit adds an amber glow of 4 and a dark brown outline. Off greys the fill and drops the
    // stencil band.
    switch (look) {
        case PlateLook::kNormal:
            s.fill = color::kSand, s.fillBottom = color::kKhaki;
            break;
        case PlateLook::kLit:
            s.fill = {1.0, 0.98, 0.80}, s.fillBottom = color::kAmberLight;
            s.outline = {0.25, 0.12, 0.0};
            s.glow = 4;
            s.glowColor = color::kAmber;
            break;
        case PlateLook::kOff:
            s.fill = {0.55, 0.55, 0.45}, s.fillBottom = {0.45, 0.46, 0.37};
            s.stencil = false;
            break;
    }
    return s;
}

void GlyphPath(cairo_t* cr, ButtonGlyph glyph, const Box& f) {
    const double cx = f.Cx(), cy = f.Cy();
    // Triangles sized from 30% of the shorter side: the tip sits half from the centre, the base
    // 0.7 half the other way, and the height is 2.4 half. Other glyph values add nothing to the
    // path.
    const double half = std::min(f.w, f.h) * 0.30;
    switch (glyph) {
        case ButtonGlyph::kArrowLeft:
            cairo_move_to(cr, cx - half, cy);
            cairo_line_to(cr, cx + half * 0.7, cy - half * 1.2);
            cairo_line_to(cr, cx + half * 0.7, cy + half * 1.2);
            cairo_close_path(cr);
            break;
        case ButtonGlyph::kArrowRight:
            cairo_move_to(cr, cx + half, cy);
            cairo_line_to(cr, cx - half * 0.7, cy - half * 1.2);
            cairo_line_to(cr, cx - half * 0.7, cy + half * 1.2);
            cairo_close_path(cr);
            break;
        default:
            break;
    }
}

}  // namespace

void DrawButton(cairo_t* cr, const ButtonSpec& b, PlateLook look) {
    const Box box = ButtonBox(b);
    // The chamfer is a fifth of the height, capped at 8: height 40 gives 8, height 30 gives 6.
    DrawPlate(cr, box, look, std::min(8.0, box.h / 5));
    const TextStyle s = ButtonText(look, b.fontSize);
    if (b.glyph == ButtonGlyph::kText) {
        const double margin = box.h >= 34 && box.w >= 70 ? 14 : 8;
        const TextStyle fitted = Fit(cr, b.label, s, box.w - 2 * margin);
        DrawTextMid(cr, b.label, box.Cx(), box.Cy(), fitted);
        return;
    }
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (s.glow > 0) {
        // Stroking consumes the path, so the glyph path is rebuilt for each of the three glow
        // widths.
        for (const double w : {12.0, 8.0, 5.0}) {
            GlyphPath(cr, b.glyph, box);
            cairo_set_line_width(cr, w);
            SetColor(cr, s.glowColor, 0.22);
            cairo_stroke(cr);
        }
    }
    GlyphPath(cr, b.glyph, box);
    cairo_set_line_width(cr, 4);
    SetColor(cr, s.outline);
    cairo_stroke_preserve(cr);
    // The glyph gradient spans only the middle half of the box height, where the arrow sits.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, box.y + box.h * 0.25, 0, box.y + box.h * 0.75);
    AddStop(g, 0, s.fill);
    AddStop(g, 1, s.fillBottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

namespace {

// 4 x 4 ordered dither: adds up to one 16-bit step before the truncation to RGB565.
void Dither(Canvas& c) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    cairo_surface_t* s = c.surface();
    // Cairo requires a flush before reading raw pixels and mark_dirty after writing them. Rows are
    // addressed by stride because it can exceed width * 4.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < c.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < c.width(); ++x) {
            const uint32_t px = row[x];
            // Only fully opaque pixels are touched, so transparent and edge pixels keep their
            // exact values.
            if ((px >> 24) != 255) continue;
            const int m = kBayer[y & 3][x & 3];
            const auto step = [m](uint32_t v, int levels) {
                // The offset stays under one quantisation step. For 32 levels, m = 0 adds 8 / 32 =
                // 0 and m = 15 adds 31 * 8 / 32 = 7; for 64 levels the most is 3. Channels clamp
                // at 255.
                return std::min<uint32_t>(255, v + (m * 2 + 1) * (256 / levels) / 32);
            };
            const uint32_t r = step((px >> 16) & 255, 32), g = step((px >> 8) & 255, 64), b = step(px & 255, 32);
            row[x] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace

GraphicItem OpaqueItem(const std::string& name, Canvas& c) {
    // Opaque items are always dithered; keyed items dither only when asked.
    Dither(c);
    return MakeItem(name, c.ToOpaque());
}

GraphicItem KeyedItem(const std::string& name, Canvas& c, bool dither) {
    if (dither) Dither(c);
    return MakeItem(name, c.ToKeyed());
}

// The canvas is only w by h, but the translation lets callers draw in screen coordinates: a point
// at screen (x, y) lands on canvas pixel (0, 0).
ScreenCanvas::ScreenCanvas(int x, int y, int w, int h) : canvas(w, h) { cairo_translate(canvas.cr(), -x, -y); }

GraphicItem LitButtonItem(const ButtonSpec& b) {
    // The canvas runs from the lit picture's corner to the hot area's bottom-right. Since
    // ButtonBox starts no earlier than that corner, a plate derived from the area fits inside it.
    ScreenCanvas c(b.lit.X, b.lit.Y, b.area.X2 + 1 - b.lit.X, b.area.Y2 + 1 - b.lit.Y);
    DrawButton(c.cr(), b, PlateLook::kLit);
    return KeyedItem(std::string(b.lit.picture), c.canvas);
}

}  // namespace grostan::gen::iface
