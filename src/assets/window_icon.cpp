/*
 * Renders the gunsight icon at any pixel size by sampling a design defined on a 32-unit grid.
 * DesignAt gives the colour and opacity at a point of that grid. IconPixels maps every output
 * pixel onto the grid, averages 16 subsamples weighted by alpha and packs the result into ARGB
 * words.
 */
#include "assets/window_icon.h"

#include <cmath>

namespace grostan {

namespace {

// The design on a 32 x 32 grid, centred.
constexpr double kGrid = 32;
constexpr double kDiscRadius = 15.5;
constexpr double kRingInner = 9.5;
constexpr double kRingOuter = 12.5;
constexpr double kDotRadius = 1.6;
constexpr double kArmHalfWidth = 1.5;
constexpr double kArmGap = 3.5;  // the cross leaves the middle free around the dot

constexpr uint32_t kDisc = 0xF2EBDDu;
constexpr uint32_t kRed = 0xD02020u;
constexpr uint32_t kDark = 0x202020u;

struct Colour {
    uint32_t rgb;
    double alpha;
};

// What the design shows at a point of the grid, centre at (0, 0).
Colour DesignAt(double x, double y) {
    // The tests run outward and the first match wins: outside the disc is empty, and the red dot
    // and ring take precedence over the cross, so the arms are cut where they meet the ring.
    const double r = std::hypot(x, y);
    if (r > kDiscRadius) return {0, 0};
    if (r <= kDotRadius || (r >= kRingInner && r <= kRingOuter)) return {kRed, 1};
    const bool vertical = std::abs(x) <= kArmHalfWidth && std::abs(y) >= kArmGap;
    const bool horizontal = std::abs(y) <= kArmHalfWidth && std::abs(x) >= kArmGap;
    if (vertical || horizontal) return {kDark, 1};
    // The pale disc is drawn at 0.9 alpha, slightly see-through.
    return {kDisc, 0.9};
}

uint32_t Channel(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

}  // namespace

std::vector<uint32_t> IconPixels(int size) {
    constexpr int kSub = 4;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    // At size 16 each pixel spans 2 grid units, and at size 64 it spans 0.5.
    const double scale = kGrid / size;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Premultiplied sums, divided back by the covered alpha at the end.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // At size 32, px 16 and sx 0 give (16 + 0.125) − 16 = 0.125, which falls
                    // inside the dot and is red.
                    const double x = (px + (sx + 0.5) / kSub) * scale - kGrid / 2;
                    const double y = (py + (sy + 0.5) / kSub) * scale - kGrid / 2;
                    const Colour c = DesignAt(x, y);
                    r += Channel(c.rgb, 16) * c.alpha;
                    g += Channel(c.rgb, 8) * c.alpha;
                    b += Channel(c.rgb, 0) * c.alpha;
                    a += c.alpha;
                }
            // A pixel with no coverage keeps its zero from construction and stays fully
            // transparent.
            if (a == 0) continue;
            const auto straight = [a](double sum) { return static_cast<uint32_t>(std::lround(sum / a)); };
            // With 8 subsamples on the disc at 0.9 and 8 outside, a = 7.2 and the alpha is
            // round(7.2 / 16 × 255) = 115. The colour is divided by a, so transparent subsamples
            // do not darken it.
            const auto alpha = static_cast<uint32_t>(std::lround(a / (kSub * kSub) * 255));
            pixels[static_cast<size_t>(py) * size + px] = alpha << 24 | straight(r) << 16 | straight(g) << 8 | straight(b);
        }
    return pixels;
}

}  // namespace grostan
