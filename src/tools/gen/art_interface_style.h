#pragma once
// The interface's drawing kit: one military look (olive and steel plates,
// stencilled lettering, amber glow for what is lit) shared by every screen,
// panel, button and letter picture, so the menus read as one product.

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "assets/layout.h"

namespace grostan::gen::iface {

struct Rgb {
    double r, g, b;
};

namespace color {
inline constexpr Rgb kInk{0.06, 0.07, 0.05};
inline constexpr Rgb kOliveDeep{0.11, 0.13, 0.08};
inline constexpr Rgb kOliveDark{0.18, 0.21, 0.12};
inline constexpr Rgb kOlive{0.32, 0.36, 0.19};
inline constexpr Rgb kKhaki{0.74, 0.69, 0.48};
inline constexpr Rgb kSand{0.93, 0.88, 0.70};
inline constexpr Rgb kSteelDark{0.17, 0.19, 0.19};
inline constexpr Rgb kSteel{0.40, 0.43, 0.42};
inline constexpr Rgb kAmber{1.00, 0.68, 0.12};
inline constexpr Rgb kAmberLight{1.00, 0.92, 0.60};
}  // namespace color

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Shade(Rgb c, double k);  // k < 1 darkens, k > 1 brightens
void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// Seeded noise, so every run gives identical pictures.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    double Next();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

// A rectangle in pixels; x, y is the top-left corner.
struct Box {
    double x, y, w, h;
    double Right() const { return x + w; }
    double Bottom() const { return y + h; }
    double Cx() const { return x + w / 2; }
    double Cy() const { return y + h / 2; }
    Box Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};
// The pixels an inclusive hot rectangle covers.
Box FromHot(const layout::HotRect& r);
layout::HotRect Intersect(const layout::HotRect& a, const layout::HotRect& b);

void RoundedRect(cairo_t* cr, const Box& b, double radius);
// Plate outline with cut corners, the shape of every button and sign.
void ChamferRect(cairo_t* cr, const Box& b, double cut);

// ---- Lettering.
struct TextStyle {
    double size = 24;
    double condense = 0.86;  // horizontal squeeze: DejaVu Sans Bold made narrow and military
    bool bold = true;
    Rgb fill = color::kSand;
    Rgb fillBottom = color::kSand;  // vertical gradient of the fill
    Rgb outline = color::kInk;
    double outlineWidth = 2;
    bool stencil = false;  // a dark bridge across every letter
    double shadow = 0;     // drop shadow offset
    double glow = 0;       // soft halo width
    Rgb glowColor = color::kAmber;
};
enum class Align { kLeft, kCenter, kRight };

double TextWidth(cairo_t* cr, const std::string& utf8, const TextStyle& s);
cairo_text_extents_t TextExtents(cairo_t* cr, const std::string& utf8, const TextStyle& s);
double CapHeight(const TextStyle& s);
// Draws with the baseline at y; x is the left, centre or right edge.
void DrawText(cairo_t* cr, const std::string& utf8, double x, double baseline, const TextStyle& s,
              Align align = Align::kLeft);
// Capitals vertically centred on cy.
void DrawTextMid(cairo_t* cr, const std::string& utf8, double x, double cy, const TextStyle& s,
                 Align align = Align::kCenter);
// The style shrunk, if needed, so the text fits maxWidth.
TextStyle Fit(cairo_t* cr, const std::string& utf8, TextStyle s, double maxWidth);

// Body text flowed into a column; lines whose band meets `avoid` are
// shortened to end before it. Returns the baseline after the last line.
struct FlowArea {
    Box column;
    Box avoid{0, 0, 0, 0};
};
double FlowText(cairo_t* cr, const std::vector<std::string>& paragraphs, const FlowArea& area,
                const TextStyle& s, double lineHeight, double paragraphGap, double startBaseline);

// ---- Textures and plates.
void FillCamouflage(cairo_t* cr, const Box& b, uint32_t seed, double brightness);
void DrawRivet(cairo_t* cr, double x, double y, double r);
void DrawScratches(cairo_t* cr, const Box& b, uint32_t seed, int count);
void DrawHazardStripes(cairo_t* cr, const Box& b, double stripe);

enum class PlateLook { kNormal, kLit, kOff };
void DrawPlate(cairo_t* cr, const Box& b, PlateLook look, double cut = 6);
// A steel frame with rivets around a dark olive field.
void DrawFramedPanel(cairo_t* cr, const Box& b, uint32_t seed);
// A sunken dark field: text boxes, score slots.
void DrawInset(cairo_t* cr, const Box& b);
// A title plate with a stencilled caption.
void DrawTitlePlate(cairo_t* cr, const Box& b, const std::string& title, double size);

// ---- Buttons: painted into a background, lit by a separate picture.
enum class ButtonGlyph { kText, kArrowLeft, kArrowRight };
struct ButtonSpec {
    layout::HotRect area;   // where the button may be painted (inside its hot rectangle)
    layout::Placement lit;  // lit picture: name and top-left corner on the screen
    std::string label;      // UTF-8
    double fontSize = 26;
    ButtonGlyph glyph = ButtonGlyph::kText;
    // Where the plate is painted when it must be smaller than the area (buttons
    // that stand in one row); the lit picture keeps the area's size.
    std::optional<layout::HotRect> plate = std::nullopt;
};
// A no button as wide as its yes button, centred in its own (wider) area.
ButtonSpec PairedNo(const ButtonSpec& yes, const layout::HotRect& no, const layout::Placement& lit);
// The button's pixels: its plate if it has one, else from the lit picture's
// corner (if it lies inside the area) to the area's far corner, so the lit
// picture covers it exactly.
Box ButtonBox(const ButtonSpec& b);
void DrawButton(cairo_t* cr, const ButtonSpec& b, PlateLook look);
GraphicItem LitButtonItem(const ButtonSpec& b);

// Finished items. Smooth shading is dithered first, so gradients survive
// the 16-bit colours without bands; only fully opaque pixels are touched.
GraphicItem OpaqueItem(const std::string& name, Canvas& c);
GraphicItem KeyedItem(const std::string& name, Canvas& c, bool dither = true);

// A canvas drawn in screen coordinates whose top-left pixel is (x, y).
struct ScreenCanvas {
    Canvas canvas;
    ScreenCanvas(int x, int y, int w, int h);
    cairo_t* cr() const { return canvas.cr(); }
};

}  // namespace grostan::gen::iface
