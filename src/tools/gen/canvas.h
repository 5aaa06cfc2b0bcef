#pragma once
// Drawing pictures with cairo and turning them into colour-keyed RGB565
// collection items without antialiased fringes against the key.

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/formats/graphic_file.h"
#include "platform/text/text.h"  // Cp1251ToUtf8 for the letters drawn into pictures

namespace grostan::gen {

// The transparent colour of every sprite picture: pure magenta.
inline constexpr uint16_t kKeyColor = 0xF81F;

// A cairo ARGB32 image with its drawing context, freed together.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Colour-keyed picture: pixels with alpha below half become the key,
    // the rest are composed over black edge-free (alpha treated as 1).
    PixelBlock ToKeyed() const;
    // Opaque picture (backgrounds): alpha ignored.
    PixelBlock ToOpaque() const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A finished collection item. Pattern sizes follow the collection rules
// (0 means the whole picture).
GraphicItem MakeItem(const std::string& name, PixelBlock picture, int patternWidth = 0, int patternHeight = 0,
                     uint16_t transparent = kKeyColor);

// Text with the DejaVu fonts; utf8 may hold Cyrillic.
void SelectFont(cairo_t* cr, double size, bool bold = true, bool serif = false);

}  // namespace grostan::gen
