/*
 * Draws into a row-major buffer of width times height 16-bit pixels, zeroed at construction,
 * clipping each destination to the surface; every drawing call does nothing while drawing_ is
 * false. Keyed draws leave the destination pixel wherever the source pixel equals the key.
 * StretchKeyed passes equal-size copies to DrawKeyed and scales the rest by nearest-pixel
 * sampling.
 */
#include "platform/surface.h"

#include <algorithm>

namespace grostan {

Surface::Surface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

void Surface::Fill(uint16_t raw) {
    if (drawing_) std::fill(pixels_.begin(), pixels_.end(), raw);
}

void Surface::FillRect(const TRect& r, uint16_t raw) {
    if (!drawing_) return;
    // The row length is clamped at zero, so a rectangle whose clipped right edge lies left of its
    // clipped left edge fills nothing.
    const int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
    const int rr = std::min(r.Right, width_), b = std::min(r.Bottom, height_);
    for (int y = t; y < b; ++y)
        std::fill_n(&pixels_[static_cast<size_t>(y) * width_ + l], std::max(rr - l, 0), raw);
}

void Surface::DrawKeyed(const PixelView& src, const TRect& cell, int x, int y, uint16_t key) {
    if (!drawing_) return;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + cell.Width(), width_), y1 = std::min(y + cell.Height(), height_);
    for (int dy = y0; dy < y1; ++dy) {
        // The source offsets follow the clipping: drawn at x = -3, each row starts reading three
        // pixels into the cell.
        const uint16_t* s = &src.pixels[static_cast<size_t>(cell.Top + dy - y) * src.width + cell.Left + (x0 - x)];
        uint16_t* d = &pixels_[static_cast<size_t>(dy) * width_ + x0];
        // Written without a branch so the compiler can vectorise the colour-key test.
        for (int n = x1 - x0; n > 0; --n, ++s, ++d) *d = (*s == key) ? *d : *s;
    }
}

void Surface::StretchKeyed(const PixelView& src, const TRect& cell, const TRect& dest, uint16_t key) {
    if (!drawing_) return;
    const int dw = dest.Width(), dh = dest.Height();
    if (dw <= 0 || dh <= 0 || cell.Width() <= 0 || cell.Height() <= 0) return;
    if (dw == cell.Width() && dh == cell.Height()) {
        DrawKeyed(src, cell, dest.Left, dest.Top, key);
        return;
    }
    const int x0 = std::max(dest.Left, 0), y0 = std::max(dest.Top, 0);
    const int x1 = std::min(dest.Right, width_), y1 = std::min(dest.Bottom, height_);
    if (x0 >= x1 || y0 >= y1) return;
    // 16.16 fixed-point steps through the source cell.
    const int64_t stepX = (static_cast<int64_t>(cell.Width()) << 16) / dw;
    const int64_t stepY = (static_cast<int64_t>(cell.Height()) << 16) / dh;
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = cell.Top + static_cast<int>(((dy - dest.Top) * stepY) >> 16);
        const uint16_t* row = &src.pixels[static_cast<size_t>(sy) * src.width + cell.Left];
        uint16_t* d = &pixels_[static_cast<size_t>(dy) * width_ + x0];
        // The source position starts at the clipped column, so with dest.Left = -10 it begins ten
        // steps into the cell.
        int64_t fx = (x0 - dest.Left) * stepX;
        for (int dx = x0; dx < x1; ++dx, ++d, fx += stepX) {
            const uint16_t p = row[fx >> 16];
            if (p != key) *d = p;
        }
    }
}

// Copies without a colour key, clipped and offset in the same way as DrawKeyed.
void Surface::CopyBlock(const PixelView& src, int x, int y) {
    if (!drawing_) return;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + src.width, width_), y1 = std::min(y + src.height, height_);
    for (int dy = y0; dy < y1; ++dy)
        std::copy_n(&src.pixels[static_cast<size_t>(dy - y) * src.width + (x0 - x)], std::max(x1 - x0, 0),
                    &pixels_[static_cast<size_t>(dy) * width_ + x0]);
}

}  // namespace grostan
