/*
 * Mixes text ink into the surface one pixel at a time. Each covered pixel's RGB565 colour is
 * widened to 8 bits a channel, blended with the ink by coverage, and packed back with Rgb565.
 */
#include "platform/pixels/text_ink.h"

#include <algorithm>

namespace grostan {

void BlendInk(Surface& dest, int x, int y, const InkCoverage& coverage, uint32_t color) {
    // The colour is 0x00BBGGRR, so red sits in the lowest byte.
    const uint32_t ir = color & 0xFF, ig = (color >> 8) & 0xFF, ib = (color >> 16) & 0xFF;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // 64-bit: a countdown position from the promo file may sit at the int range's end.
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + coverage.width, dest.Width()));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + coverage.height, dest.Height()));
    for (int py = y0; py < y1; ++py) {
        const uint8_t* row = coverage.bytes + static_cast<size_t>(py - y) * coverage.pitch;
        // Pixels() settles any pending fill before the blend reads what lies beneath.
        uint16_t* out = dest.Pixels() + static_cast<size_t>(py) * dest.Width();
        for (int px = x0; px < x1; ++px) {
            const uint32_t a = row[static_cast<size_t>(px - x) * coverage.step];
            if (a == 0) continue;
            const uint16_t d = out[px];
            // Each field is scaled so its maximum maps to 255, e.g. green 63 gives 255 and red 16
            // gives 131.
            const uint32_t dr = ((d >> 11) & 31) * 255 / 31, dg = ((d >> 5) & 63) * 255 / 63, db = (d & 31) * 255 / 31;
            const auto mix = [a](uint32_t s, uint32_t b) {
                // The +127 rounds to nearest. Full coverage (255) gives the ink exactly; zero
                // coverage is skipped above.
                return static_cast<uint8_t>((s * a + b * (255 - a) + 127) / 255);
            };
            out[px] = Rgb565(mix(ir, dr), mix(ig, dg), mix(ib, db));
        }
    }
}

}  // namespace grostan
