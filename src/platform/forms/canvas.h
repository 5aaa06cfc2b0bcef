#pragma once
// The surface's canvas for text: a font (name, size in points, colour) and
// text written with a clear brush, measured and drawn by the host.

#include <cstdint>
#include <string>

#include "platform/host/host.h"
#include "platform/pixels/surface.h"

namespace grostan {

struct TFont {
    std::string Name = "Verdana";
    int Size = 8;
    uint32_t Color = 0;  // red in the low byte, then green, then blue
};

class TCanvas {
public:
    TCanvas(Surface& surface, Host& host) : surface_(surface), host_(host) {}

    TFont Font;

    Surface& GetSurface() { return surface_; }
    TextSize TextExtent(const std::string& cp1251) { return host_.MeasureText(cp1251, Font.Name, Font.Size); }
    void TextOut(int x, int y, const std::string& cp1251) {
        host_.DrawText(surface_, x, y, cp1251, Font.Name, Font.Size, Font.Color);
    }

private:
    Surface& surface_;
    Host& host_;
};

}  // namespace grostan
