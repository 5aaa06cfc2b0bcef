#pragma once
// An in-memory 16-bit (RGB565) drawing surface: the game draws here, the
// window only presents it. Tests draw into it exactly as the window does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace grostan {

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// Strict overlap: rectangles that only touch along an edge do not overlap.
inline bool OverlapRect(const TRect& a, const TRect& b) {
    return a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
}

// The game draws on one 800 x 600 surface, whatever the window's size.
inline constexpr int kSurfaceWidth = 800;
inline constexpr int kSurfaceHeight = 600;

inline constexpr uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// A pixel as cairo keeps it (ARGB, colour premultiplied by alpha) in RGB565:
// a partly covered pixel's colour is divided back out of its alpha,
// truncating, as the generated pictures were made.
inline constexpr uint16_t PremultipliedArgbToRgb565(uint32_t argb) {
    uint32_t a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    if (a > 0 && a < 255) {
        r = std::min<uint32_t>(255, r * 255 / a);
        g = std::min<uint32_t>(255, g * 255 / a);
        b = std::min<uint32_t>(255, b * 255 / a);
    }
    return Rgb565(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// Pixels the surface draws from without owning them: a picture in the
// mapped collection file, or a PixelBlock.
struct PixelView {
    int width = 0;
    int height = 0;
    const uint16_t* pixels = nullptr;  // row-major, width * height
    uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A rectangular block of RGB565 pixels of its own (pictures the game makes or changes).
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;  // row-major, width * height
    uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Empty when the vector holds fewer pixels than the size says.
    operator PixelView() const {
        const bool whole = width >= 0 && height >= 0 && static_cast<size_t>(width) * height <= pixels.size();
        return whole ? PixelView{width, height, pixels.data()} : PixelView{};
    }
};

class Surface {
public:
    Surface(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint16_t* Pixels() const {
        Settle();
        return pixels_.data();
    }
    uint16_t* Pixels() {
        Settle();
        return pixels_.data();
    }
    uint16_t PixelAt(int x, int y) const {
        Settle();
        return pixels_[static_cast<size_t>(y) * width_ + x];
    }

    // Fill with a raw 16-bit colour value (the game fills with 0 and 255).
    // The fill is done when the pixels are next read or drawn on, and not at
    // all when an opaque copy covering the whole surface comes first (a
    // screen's background): most frames then write each pixel once.
    void Fill(uint16_t raw);
    void FillRect(const TRect& r, uint16_t raw);

    // Copy a cell of a block unscaled, skipping the transparent colour.
    void DrawKeyed(const PixelView& src, const TRect& cell, int x, int y, uint16_t key);
    // Copy a cell that holds no transparent pixel: a plain row copy.
    void CopyCell(const PixelView& src, const TRect& cell, int x, int y);
    // Copy a cell scaled into dest (nearest sample), skipping the transparent colour.
    void StretchKeyed(const PixelView& src, const TRect& cell, const TRect& dest, uint16_t key);
    // Opaque copy of a whole block (pictures from files, advertisement images).
    void CopyBlock(const PixelView& src, int x, int y);

private:
    void Settle() const;
    bool Covers(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
        return x0 <= 0 && y0 <= 0 && x1 >= width_ && y1 >= height_;
    }

    int width_;
    int height_;
    // Mutable: a fill still owed is paid when the pixels are first read.
    mutable std::vector<uint16_t> pixels_;
    mutable std::optional<uint16_t> pendingFill_;
};

}  // namespace grostan
