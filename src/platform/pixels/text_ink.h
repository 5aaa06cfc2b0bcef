#pragma once
// Text drawn by a host's font engine (SDL_ttf on a desktop, the canvas in a
// web page) reaches the game's 16-bit surface through here: the engine says
// how much of each pixel its letters cover, and the ink is mixed in.

#include <cstddef>
#include <cstdint>

#include "platform/pixels/surface.h"

namespace grostan {

// How much of each pixel the text covers, 0 (none) to 255 (all): one byte a
// pixel, `step` bytes from one pixel to the next and `pitch` bytes from one
// row to the next (an alpha channel inside wider pixels, or a plain array).
struct InkCoverage {
    const uint8_t* bytes = nullptr;
    int width = 0, height = 0;
    size_t pitch = 0;
    size_t step = 1;
};

// Mixes `color` (0x00BBGGRR, as the game names colours) into `dest` where the
// coverage, placed with its top-left corner at (x, y), says; what falls
// outside the surface is left out.
void BlendInk(Surface& dest, int x, int y, const InkCoverage& coverage, uint32_t color);

}  // namespace grostan
