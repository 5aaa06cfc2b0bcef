#pragma once
// Drawing kit shared by the battlefield pictures: one palette, one outline
// weight, strips of patterns and a seeded noise source, so every picture of
// the battlefield reads as the same hand.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace grostan::gen::art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
// k < 1 darkens towards black, k > 1 lightens towards white (k = 2 is white).
Rgb Shade(Rgb c, double k);

// The ink of every outline.
inline constexpr Rgb kInk = Hex(0x22170f);

struct Pt {
    double x = 0, y = 0;
};

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
// Fills the current path, then strokes it with ink; the path is consumed.
void FillInk(cairo_t* cr, Rgb fill, double inkWidth);
void StrokeInk(cairo_t* cr, double width, Rgb ink = kInk);
void Polygon(cairo_t* cr, std::initializer_list<Pt> pts);
void Polygon(cairo_t* cr, const std::vector<Pt>& pts);
// Quadratic curve from the current point (cairo has only cubic ones).
void QuadTo(cairo_t* cr, double cx, double cy, double x, double y);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A limb or strap: a round-capped stroke with an ink rim.
void Capsule(cairo_t* cr, Pt a, Pt b, double width, Rgb fill, double ink);
// A spiky burst (muzzle flash, spark): n points between the two radii.
void Star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double turn);
void LinearFill(cairo_t* cr, double x0, double y0, Rgb c0, double x1, double y1, Rgb c1);

// Deterministic noise: the same seed gives the same picture on every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next();
    double Uniform(double lo, double hi);
    int Below(int n);

private:
    uint64_t state_;
};

// Paints pattern `index` into a cell whose top-left corner is the origin.
using Painter = std::function<void(cairo_t* cr, int index)>;

// A horizontal strip of `count` keyed patterns of pw x ph.
GraphicItem Strip(const std::string& name, int count, int pw, int ph, const Painter& paint);
// The same strip facing the other way: every pattern flipped left to right.
GraphicItem Mirrored(const GraphicItem& strip, const std::string& name);
// One keyed picture.
GraphicItem Sprite(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint);
// One opaque picture (scene backgrounds).
GraphicItem Backdrop(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint);

}  // namespace grostan::gen::art
