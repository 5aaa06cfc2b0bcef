/*
 * Wraps a cairo ARGB32 surface and its context so pictures can be drawn with cairo and then
 * converted pixel by pixel into RGB565 blocks, either colour-keyed for sprites or opaque for
 * backgrounds. MakeItem packs such a block with its name, pattern size and transparent colour into
 * a collection item, and SelectFont sets the DejaVu face used for lettering.
 */
#include "canvas.h"

namespace grostan::gen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

// The context is destroyed before the surface it draws on.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

PixelBlock Convert(cairo_surface_t* s, int w, int h, bool keyed) {
    // Flushing makes cairo finish any pending drawing, so the raw data read below is current.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    PixelBlock block;
    block.width = w;
    block.height = h;
    block.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are stride bytes apart, which may be more than w * 4, so each row is addressed from
        // the stride rather than from the width.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t px = row[x];
            uint16_t c;
            // Alpha is the top byte; below 128 counts as uncovered, so a pixel at exactly half
            // coverage stays visible.
            if (keyed && (px >> 24) < 128) {
                c = kKeyColor;
            } else {
                // Without a key a partly covered pixel keeps its colour over black.
                c = PremultipliedArgbToRgb565(keyed ? px : px | 0xFF000000u);
                if (c == kKeyColor) c = 0xF81E;  // an opaque pixel must never read as transparent
            }
            block.pixels[static_cast<size_t>(y) * w + x] = c;
        }
    }
    return block;
}

}  // namespace

PixelBlock Canvas::ToKeyed() const { return Convert(surface_, width_, height_, true); }
PixelBlock Canvas::ToOpaque() const { return Convert(surface_, width_, height_, false); }

GraphicItem MakeItem(const std::string& name, PixelBlock picture, int patternWidth, int patternHeight,
                     uint16_t transparent) {
    GraphicItem it;
    it.name = name;
    it.picture = std::move(picture);
    it.patternWidth = patternWidth;
    it.patternHeight = patternHeight;
    it.transparentColor = transparent;
    return it;
}

void SelectFont(cairo_t* cr, double size, bool bold, bool serif) {
    cairo_select_font_face(cr, serif ? "DejaVu Serif" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

}  // namespace grostan::gen
