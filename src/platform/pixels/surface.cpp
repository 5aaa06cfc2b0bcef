#include "platform/pixels/surface.h"

#include <algorithm>

namespace grostan {

namespace {

// A rectangle in 64-bit coordinates: positions and sizes come from settings
// files and pattern grids, so their sums must not wrap before clipping.
struct Span {
    int64_t x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Span Clip(int64_t left, int64_t top, int64_t right, int64_t bottom, int width, int height) {
    return {std::max<int64_t>(left, 0), std::max<int64_t>(top, 0), std::min<int64_t>(right, width),
            std::min<int64_t>(bottom, height)};
}

// A view holds width * height pixels or none (a PixelBlock whose vector is
// short gives an empty view).
bool BlockWhole(const PixelView& src) {
    return src.width >= 0 && src.height >= 0 && (src.pixels || src.width == 0 || src.height == 0);
}

// The cell lies inside the source block (a damaged pattern grid may say otherwise).
bool CellInside(const PixelView& src, const TRect& cell) {
    return BlockWhole(src) && cell.Left >= 0 && cell.Top >= 0 && cell.Left <= cell.Right &&
           cell.Top <= cell.Bottom && cell.Right <= src.width && cell.Bottom <= src.height;
}

}  // namespace

Surface::Surface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

void Surface::Fill(uint16_t raw) {
    if (drawing_) pendingFill_ = raw;
}

void Surface::Settle() const {
    if (!pendingFill_) return;
    std::fill(pixels_.begin(), pixels_.end(), *pendingFill_);
    pendingFill_.reset();
}

void Surface::FillRect(const TRect& r, uint16_t raw) {
    if (!drawing_) return;
    Settle();
    const Span s = Clip(r.Left, r.Top, r.Right, r.Bottom, width_, height_);
    if (s.Empty()) return;
    for (int64_t y = s.y0; y < s.y1; ++y)
        std::fill_n(&pixels_[static_cast<size_t>(y) * width_ + s.x0], s.x1 - s.x0, raw);
}

void Surface::DrawKeyed(const PixelView& src, const TRect& cell, int x, int y, uint16_t key) {
    if (!drawing_ || !CellInside(src, cell)) return;
    const int64_t cellW = int64_t{cell.Right} - cell.Left, cellH = int64_t{cell.Bottom} - cell.Top;
    const Span s = Clip(x, y, x + cellW, y + cellH, width_, height_);
    if (s.Empty()) return;
    Settle();
    for (int64_t dy = s.y0; dy < s.y1; ++dy) {
        const uint16_t* sp = &src.pixels[static_cast<size_t>(cell.Top + dy - y) * src.width + cell.Left + (s.x0 - x)];
        uint16_t* d = &pixels_[static_cast<size_t>(dy) * width_ + s.x0];
        // Written without a branch so the compiler can vectorise the colour-key test.
        for (int64_t n = s.x1 - s.x0; n > 0; --n, ++sp, ++d) *d = (*sp == key) ? *d : *sp;
    }
}

void Surface::CopyCell(const PixelView& src, const TRect& cell, int x, int y) {
    if (!drawing_ || !CellInside(src, cell)) return;
    const int64_t cellW = int64_t{cell.Right} - cell.Left, cellH = int64_t{cell.Bottom} - cell.Top;
    const Span s = Clip(x, y, x + cellW, y + cellH, width_, height_);
    if (s.Empty()) return;
    if (Covers(x, y, x + cellW, y + cellH))
        pendingFill_.reset();  // every pixel is written below
    else
        Settle();
    for (int64_t dy = s.y0; dy < s.y1; ++dy)
        std::copy_n(&src.pixels[static_cast<size_t>(cell.Top + dy - y) * src.width + cell.Left + (s.x0 - x)],
                    s.x1 - s.x0, &pixels_[static_cast<size_t>(dy) * width_ + s.x0]);
}

void Surface::StretchKeyed(const PixelView& src, const TRect& cell, const TRect& dest, uint16_t key) {
    if (!drawing_ || !CellInside(src, cell)) return;
    const int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
    const int64_t cw = int64_t{cell.Right} - cell.Left, ch = int64_t{cell.Bottom} - cell.Top;
    if (dw <= 0 || dh <= 0 || cw <= 0 || ch <= 0) return;
    if (dw == cw && dh == ch) {
        DrawKeyed(src, cell, dest.Left, dest.Top, key);
        return;
    }
    const Span s = Clip(dest.Left, dest.Top, dest.Right, dest.Bottom, width_, height_);
    if (s.Empty()) return;
    Settle();
    // 16.16 fixed-point steps through the source cell. The cell lies in a
    // real block, so a step stays far below 2^32 and a step times an offset
    // of up to 2^32 far below 2^63; (offset * step) >> 16 stays below the cell size.
    const int64_t stepX = (cw << 16) / dw;
    const int64_t stepY = (ch << 16) / dh;
    for (int64_t dy = s.y0; dy < s.y1; ++dy) {
        const int64_t sy = cell.Top + (((dy - dest.Top) * stepY) >> 16);
        const uint16_t* row = &src.pixels[static_cast<size_t>(sy) * src.width + cell.Left];
        uint16_t* d = &pixels_[static_cast<size_t>(dy) * width_ + s.x0];
        int64_t fx = (s.x0 - dest.Left) * stepX;
        for (int64_t dx = s.x0; dx < s.x1; ++dx, ++d, fx += stepX) {
            const uint16_t p = row[fx >> 16];
            if (p != key) *d = p;
        }
    }
}

void Surface::CopyBlock(const PixelView& src, int x, int y) {
    if (!drawing_ || !BlockWhole(src)) return;
    const Span s = Clip(x, y, int64_t{x} + src.width, int64_t{y} + src.height, width_, height_);
    if (s.Empty()) return;
    if (Covers(x, y, int64_t{x} + src.width, int64_t{y} + src.height))
        pendingFill_.reset();  // every pixel is written below
    else
        Settle();
    for (int64_t dy = s.y0; dy < s.y1; ++dy)
        std::copy_n(&src.pixels[static_cast<size_t>(dy - y) * src.width + (s.x0 - x)], s.x1 - s.x0,
                    &pixels_[static_cast<size_t>(dy) * width_ + s.x0]);
}

}  // namespace grostan
