/*
 * Provides the drawing kit shared by the battlefield pictures: colour arithmetic, path builders,
 * fill-and-ink helpers, a splitmix64 noise source, and packers that turn paint callbacks into
 * GraphicItems. The path builders (Polygon, Ellipse, RoundRect, Star) only add sub-paths to the
 * current cairo path. A caller can therefore stack several shapes and consume them with one
 * FillInk or SetColor plus cairo_fill. Strip runs the painter once per cell, and Mirrored flips
 * each cell of a finished strip in place.
 */
#include "art_gameplay_draw.h"

#include <algorithm>
#include <cmath>

namespace grostan::gen::art {

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb Shade(Rgb c, double k) {
    // Three cases: k 0.5 halves every channel, k 1.5 mixes halfway to white, and any k from 2
    // upwards clamps to white.
    if (k <= 1.0) return {c.r * k, c.g * k, c.b * k};
    return Mix(c, Rgb{1, 1, 1}, std::min(1.0, k - 1.0));
}

void SetColor(cairo_t* cr, Rgb c, double alpha) {
    if (alpha >= 1.0)
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
    else
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void FillInk(cairo_t* cr, Rgb fill, double inkWidth) {
    SetColor(cr, fill);
    if (inkWidth <= 0) {
        cairo_fill(cr);
        return;
    }
    // The fill keeps the path so the ink can stroke it. Half of the outline width therefore lies
    // over the fill's edge.
    cairo_fill_preserve(cr);
    StrokeInk(cr, inkWidth);
}

void StrokeInk(cairo_t* cr, double width, Rgb ink) {
    SetColor(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<Pt> pts) { Polygon(cr, std::vector<Pt>(pts)); }

void Polygon(cairo_t* cr, const std::vector<Pt>& pts) {
    // Each polygon opens its own sub-path, so it is not joined to an earlier current point and
    // stays separate when several share one fill.
    cairo_new_sub_path(cr);
    bool first = true;
    for (const Pt& p : pts) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

void QuadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    // The cubic control points lie two thirds of the way from each end towards the quadratic
    // control point. For example, from (0,0) with control (3,0) to (3,3) they come out as (2,0)
    // and (3,1).
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y), x, y);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero or negative radius adds nothing, since scaling by zero would leave a singular matrix.
    if (rx <= 0 || ry <= 0) return;
    // Restoring resets the matrix but not the path, which cairo already holds in device space, so
    // the arc stays elliptical.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is clamped so opposite corner arcs never overlap: w 10, h 4 and r 5 give r 2.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Capsule(cairo_t* cr, Pt a, Pt b, double width, Rgb fill, double ink) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    // With a positive ink, a wider ink stroke keeps the path and the fill-coloured stroke goes on
    // top, leaving a rim `ink` wide on each side. The round cap stays set on the context
    // afterwards.
    if (ink > 0) {
        SetColor(cr, kInk);
        cairo_set_line_width(cr, width + 2 * ink);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double turn) {
    cairo_new_sub_path(cr);
    // Makes 2 × points vertices, π/points apart, alternating between the outer and inner radius; 6
    // points give 12 vertices 30° apart.
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn + M_PI * i / points;
        const double r = (i % 2 == 0) ? rOuter : rInner;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void LinearFill(cairo_t* cr, double x0, double y0, Rgb c0, double x1, double y1, Rgb c1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, p);
    // The source holds its own reference, so the pattern can be released at once.
    cairo_pattern_destroy(p);
}

uint64_t Rng::Next() {
    // splitmix64: tiny, well mixed and identical everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits divided by 2^53 give a fraction in [0, 1), so hi itself is never returned.
double Rng::Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) / 9007199254740992.0; }

// An n of zero or below yields 0 rather than dividing by zero.
int Rng::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

GraphicItem Strip(const std::string& name, int count, int pw, int ph, const Painter& paint) {
    Canvas canvas(pw * count, ph);
    cairo_t* cr = canvas.cr();
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        // Each pattern is shifted to the origin and clipped to its own cell, so a painter may draw
        // past its edges without touching its neighbours; the restore undoes both before the next
        // cell.
        cairo_translate(cr, i * pw, 0);
        cairo_rectangle(cr, 0, 0, pw, ph);
        cairo_clip(cr);
        paint(cr, i);
        cairo_restore(cr);
    }
    return MakeItem(name, canvas.ToKeyed(), pw, ph);
}

GraphicItem Mirrored(const GraphicItem& strip, const std::string& name) {
    GraphicItem out = strip;
    out.name = name;
    // A zero patternWidth treats the whole picture as one cell.
    const int pw = strip.patternWidth > 0 ? strip.patternWidth : strip.picture.width;
    const int w = strip.picture.width;
    for (int y = 0; y < strip.picture.height; ++y)
        for (int x = 0; x < w; ++x) {
            // Takes the left edge of x's cell and reads the pixel at the same offset from the
            // cell's right edge. With pw 28, x 30 lies in cell 28 and reads column 28 + 27 − 2 =
            // 53.
            const int cell = x / pw * pw;
            out.picture.pixels[static_cast<size_t>(y) * w + x] = strip.picture.at(cell + pw - 1 - (x - cell), y);
        }
    return out;
}

GraphicItem Sprite(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint) {
    Canvas canvas(w, h);
    // Save and restore confine the painter's state changes. Sprite keeps a keyed picture, while
    // Backdrop below keeps an opaque one.
    cairo_save(canvas.cr());
    paint(canvas.cr());
    cairo_restore(canvas.cr());
    return MakeItem(name, canvas.ToKeyed());
}

GraphicItem Backdrop(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint) {
    Canvas canvas(w, h);
    cairo_save(canvas.cr());
    paint(canvas.cr());
    cairo_restore(canvas.cr());
    return MakeItem(name, canvas.ToOpaque());
}

}  // namespace grostan::gen::art
