// The help, options and high-score screens: a camouflage backdrop, one
// framed steel panel per screen with its buttons painted in, the lit
// buttons, the option markers and the four help pages.

#include <algorithm>
#include <cmath>
#include <string_view>
#include <string>
#include <vector>

#include "art_interface_figures.h"
#include "art_interface_parts.h"
#include "art_interface_style.h"

namespace grostan::gen::iface {

namespace {

// Builds the picture items for the help, options and high-score menus and appends them to one
// list. AddMenuPanels pushes a full-screen camouflage backdrop, then for each screen a
// colour-keyed panel followed by its lit buttons, with the help illustrations and text pages after
// the help screen. Each screen starts from Panel, which draws the 716 x 558 frame, title and
// hazard stripes at the help background's screen position, and then paints its own widgets. A
// button is described once as a ButtonSpec, so the same spec yields both the plate painted into
// the panel and its separate lit picture. The help pages, their illustrations and
// layout::kHelpSmall share one index from 0 to 3, because each text page flows around its picture.
constexpr int kPanelW = 716, kPanelH = 558;

// The high-score screen's three buttons stand in one row: the band their hot
// rectangles share. The back buttons of help and options stand in it too, so
// the back button keeps its place from screen to screen.
constexpr int kRowTop = std::max({layout::kHighScoreClear.Y1, layout::kHighScoreBack.Y1, layout::kHighScoreView.Y1});
constexpr int kRowBottom =
    std::min({layout::kHighScoreClear.Y2, layout::kHighScoreBack.Y2, layout::kHighScoreView.Y2});

// Only the plate changes: its left edge is the later of the hot rectangle's left edge and the lit
// picture's X, its right edge stays the hot rectangle's, and its height becomes the shared row
// band. For example, area.X1 300 with lit.X 310 gives a plate starting at 310.
ButtonSpec InRow(const layout::HotRect& area, const layout::Placement& lit, const char* label, double size) {
    ButtonSpec b{area, lit, label, size};
    b.plate = layout::HotRect{std::max(area.X1, lit.X), area.X2, kRowTop, kRowBottom};
    return b;
}

// Built once at namespace scope, so each screen reuses the same spec for the plate it paints and
// the lit picture it pushes.
const ButtonSpec kBackHelp = InRow(layout::kHelpBack, layout::kHlHelpBack, "НАЗАД", 28);
const ButtonSpec kBackOptions = InRow(layout::kOptionsBack, layout::kHlOptionsBack, "НАЗАД", 28);
const ButtonSpec kBackHighScores = InRow(layout::kHighScoreBack, layout::kHlHighScoreBack, "НАЗАД", 28);

// Callers take a copy and change its size or colours: the page number, the options hint and the
// high-score column heads all start from it.
TextStyle BodyStyle() {
    TextStyle s;
    s.size = 17;
    s.condense = 0.87;
    s.fill = {0.96, 0.93, 0.80};
    s.fillBottom = {0.86, 0.81, 0.62};
    s.outlineWidth = 1.6;
    return s;
}

// Stencil lettering with a shadow, shaded from sand to khaki. The help titles recolour it amber,
// and the rank numbers turn off the stencil and shadow.
TextStyle LabelStyle(double size) {
    TextStyle s;
    s.size = size;
    s.fill = color::kSand;
    s.fillBottom = color::kKhaki;
    s.outlineWidth = 2;
    s.stencil = true;
    s.shadow = 2;
    return s;
}

// A panel canvas in screen coordinates with the frame and title already drawn.
// Its pictures are colour-keyed, so the backdrop shows in the cut corners.
struct Panel {
    // The origin is the help background's placement, so all three panels sit at the same spot, and
    // the layout's hot rectangles can be drawn at their own coordinates.
    ScreenCanvas c{layout::kFonHelp.X, layout::kFonHelp.Y, kPanelW, kPanelH};
    Panel(const std::string& title, uint32_t seed) {
        const Box frame{double(layout::kFonHelp.X), double(layout::kFonHelp.Y), kPanelW, kPanelH};
        DrawFramedPanel(c.cr(), frame, seed);
        // The title plate and the two stripe strips use fixed screen coordinates; with x - 60 and
        // width 120 the strips span 60 to 180 and 620 to 740.
        DrawTitlePlate(c.cr(), {250, 38, 300, 54}, title, 34);
        for (const double x : {120.0, 680.0}) DrawHazardStripes(c.cr(), {x - 60, 58, 120, 14}, 10);
    }
    cairo_t* cr() const { return c.cr(); }
};

// The vignette is centred on the 800 x 600 screen: alpha 0.1 black inside radius 150, rising to
// 0.7 at radius 520. The corners lie 500 from the centre, so they get nearly the full darkening.
// The result is opaque, because nothing lies behind it.
GraphicItem Backdrop() {
    Canvas c(layout::kScreenWidth, layout::kScreenHeight);
    FillCamouflage(c.cr(), {0, 0, 800, 600}, 2024, 0.5);
    cairo_pattern_t* v = cairo_pattern_create_radial(400, 300, 150, 400, 300, 520);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0.1);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.7);
    cairo_set_source(c.cr(), v);
    cairo_paint(c.cr());
    cairo_pattern_destroy(v);
    return OpaqueItem("fon_all", c);
}

// ---- Help.

const ButtonSpec& HelpUp() {
    // The plate covers only the intersection of the hover and click rectangles, so it is drawn
    // where both respond. It has no text and size 0, and shows an arrow glyph instead. The
    // function-local static is built on the first call.
    static const ButtonSpec b{Intersect(layout::kHelpUpHover, layout::kHelpUpClick), layout::kHlHelpUp, "", 0,
                              ButtonGlyph::kArrowLeft};
    return b;
}
const ButtonSpec& HelpDown() {
    static const ButtonSpec b{Intersect(layout::kHelpDownHover, layout::kHelpDownClick), layout::kHlHelpDown, "", 0,
                              ButtonGlyph::kArrowRight};
    return b;
}

// The sunken field is drawn before the buttons so the plates lie over it. The same three-button
// order is used for painting and for the lit items that follow the panel item.
void HelpScreen(std::vector<GraphicItem>& items) {
    Panel p("ПОМОЩЬ", 61);
    const Box field{75, 108, 652, 338};
    DrawInset(p.cr(), field);
    for (const ButtonSpec* b : {&HelpUp(), &kBackHelp, &HelpDown()}) DrawButton(p.cr(), *b, PlateLook::kNormal);
    // Keyed on the panel's picture name, so the lit pictures pushed next belong to this screen.
    items.push_back(KeyedItem(std::string(layout::kFonHelp.picture), p.c.canvas));
    for (const ButtonSpec* b : {&HelpUp(), &kBackHelp, &HelpDown()}) items.push_back(LitButtonItem(*b));
}

struct HelpPage {
    const char* title;
    std::vector<std::string> paragraphs;
};

// Pages come in the order of the illustrations in layout::kHelpSmall and the names in
// layout::kHelpPage. HelpPictures reads indices 0 to 3, so this list must keep at least four
// pages.
std::vector<HelpPage> HelpPages() {
    return {
        {"ЦЕЛЬ ИГРЫ",
         {"Враг наступает: пехота, техника и вертолёты идут через ваш рубеж. Удержите его!",
          "Стреляйте, пока противник не открыл огонь: его попадания отнимают здоровье, а без здоровья "
          "теряется жизнь.",
          "Уровень идёт на время: продержитесь до нуля на часах, и начнётся следующий — длиннее и жарче.",
          "Потеряны все жизни — игра окончена."}},
        {"УПРАВЛЕНИЕ",
         {"Весь бой ведётся мышью, а несколько клавиш помогут в трудную минуту:",
          "- Мышь — наведение прицела.", "- Левая кнопка — выстрел. В режиме очереди держите её и ведите прицел.",
          "- P — пауза.", "- Esc — выйти из боя в меню.", "- Alt+Enter — окно или полный экран."}},
        {"ПРОТИВНИК",
         {"Чем опаснее цель, тем дороже она стоит:", "- Солдаты — 10, 20, 40 и 70 очков",
          "- Пикап с пулемётом — 30 очков", "- Танк — 50 очков", "- Бронемашина — 80 очков",
          "- Вертолёт — 100 очков", "Первыми снимайте тех, кто остановился и целится в вас."}},
        {"БОНУСЫ",
         {"Сбитый враг иногда роняет бонус на воздушном шаре — подстрелите его, пока он не улетел:",
          "- Бомба — гибнут все солдаты", "- Аптечка — +50 здоровья", "- Жизнь — ещё одна жизнь",
          "- Доллар — +100 очков", "- Череп — минус 50 здоровья!", "- Артобстрел — удар по технике",
          "- Очередь — автоматический огонь 10 с"}},
    };
}

// The controls page for a game played by touch: the page's own controls
// beside the canvas stand in for the keys.
HelpPage TouchControlsPage() {
    // Same title as page index 1, which it replaces for touch play; HelpPictures draws it with
    // that index.
    return {"УПРАВЛЕНИЕ",
            {"Весь бой ведётся касаниями экрана:", "- Касание — выстрел в это место.",
             "- В режиме очереди ведите палец по экрану.", "- Кнопка «Пауза» у края экрана — пауза.",
             "- Кнопка «Выход» — выйти из боя в меню.", "Держите телефон горизонтально."}};
}

// On a 620 x 330 canvas the title goes top left, the page number top right, and a 2 px amber rule
// at y 42. The paragraphs then flow down the column, skipping the rectangle where this page's
// illustration sits.
GraphicItem HelpText(std::string_view name, int index, const HelpPage& page) {
    constexpr int kW = 620, kH = 330;
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    TextStyle title = LabelStyle(28);
    title.fill = color::kAmberLight;
    title.fillBottom = color::kAmber;
    DrawText(cr, page.title, 4, 32, title);
    TextStyle number = BodyStyle();
    number.fill = number.fillBottom = color::kKhaki;
    // The index is 0-based and the total is fixed, so index 0 shows "1 / 4" and the touch page,
    // passed index 1, shows "2 / 4".
    DrawText(cr, std::to_string(index + 1) + " / 4", kW - 6, 30, number, Align::kRight);
    SetColor(cr, color::kAmber, 0.9);
    cairo_rectangle(cr, 4, 42, kW - 8, 2);
    cairo_fill(cr);

    const layout::Placement& small = layout::kHelpSmall[index];
    FlowArea area;
    area.column = {6, 0, kW - 12, kH};
    // The illustration's screen position becomes page-local by subtracting the page origin. The
    // box is raised 4 px and made 300 x 160, which is 10 px taller than the 300 x 150 picture, so
    // text keeps clear of it on both sides.
    area.avoid = {double(small.X - layout::kHelpPageX), double(small.Y - layout::kHelpPageY) - 4, 300, 160};
    FlowText(cr, page.paragraphs, area, BodyStyle(), 22, 5, 70);
    return KeyedItem(std::string(name), c, false);
}

// Illustrations, 300 x 150, framed like photographs pinned to the board.
constexpr int kPicW = 300, kPicH = 150;

// Called last by every illustration so the frame lies over the drawing. The 2 px steel stroke
// centred on 1 covers pixels 0 to 2. The 1 px ink stroke at the 0.5 offset lands exactly on the
// outermost pixel row. Two rivets sit in the top corners.
void PictureFrame(cairo_t* cr) {
    cairo_rectangle(cr, 1, 1, kPicW - 2, kPicH - 2);
    SetColor(cr, color::kSteel);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0.5, 0.5, kPicW - 1, kPicH - 1);
    SetColor(cr, color::kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (const double x : {8.0, kPicW - 8.0}) DrawRivet(cr, x, 8, 2.5);
}

// Centred text in one colour, since top and bottom fill are the same.
void Caption(cairo_t* cr, const std::string& text, double cx, double y, double size, Rgb fill) {
    TextStyle s;
    s.size = size;
    s.fill = s.fillBottom = fill;
    s.outlineWidth = 1.5;
    DrawText(cr, text, cx, y, s, Align::kCenter);
}

// The gradient ends at 0.7, so with cairo's default pad extension the lower 30% stays flat orange
// behind the dark ground. Every silhouette is filled in one near-black colour.
GraphicItem HelpGoal() {
    Canvas c(kPicW, kPicH);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kPicH);
    AddStop(sky, 0, {0.30, 0.10, 0.10});
    AddStop(sky, 0.7, {0.95, 0.55, 0.20});
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    SetColor(cr, {0.25, 0.09, 0.09});
    cairo_move_to(cr, 0, 112);
    cairo_curve_to(cr, 80, 96, 200, 100, 300, 106);
    cairo_line_to(cr, 300, 150);
    cairo_line_to(cr, 0, 150);
    cairo_fill(cr);
    SetColor(cr, {0.10, 0.04, 0.05});
    TankFill(cr, {70, 116, 0.7, false});
    HelicopterFill(cr, {235, 52, 0.5, true});
    SoldierFill(cr, {170, 134, 1.0, false}, 3);
    // The reticle sits at (174, 100), just above the soldier drawn at (170, 134).
    DrawReticle(cr, 174, 100, 30, 1.0, 0.25, 0.1, 0.95);
    // Lives and health at the corner, as on the battlefield.
    TextStyle clock;
    // Condensed yellow-to-orange digits in the top-left corner, a clock reading like the one the
    // first page tells the player to hold out against.
    clock.size = 22;
    clock.condense = 0.75;
    clock.fill = {1.0, 0.97, 0.75};
    clock.fillBottom = {1.0, 0.70, 0.18};
    DrawText(cr, "01:30", 12, 34, clock);
    PictureFrame(cr);
    return OpaqueItem(std::string(layout::kHelpSmall[0].picture), c);
}

// fill_preserve keeps the rounded path so the same outline is stroked in ink after the gradient
// fill. Destroying the pattern right after is fine because the context holds its own reference.
// The meaning caption goes 15 px below the key's bottom edge.
void KeyCap(cairo_t* cr, const Box& b, const std::string& label, const std::string& meaning) {
    RoundedRect(cr, b, 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.Bottom());
    AddStop(g, 0, {0.86, 0.84, 0.76});
    AddStop(g, 1, {0.55, 0.54, 0.48});
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, color::kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle s;
    s.size = 15;
    s.fill = s.fillBottom = color::kInk;
    s.outlineWidth = 0;
    DrawTextMid(cr, label, b.Cx(), b.Cy() - 1, s);
    Caption(cr, meaning, b.Cx(), b.Bottom() + 15, 12, color::kSand);
}

GraphicItem HelpControls() {
    Canvas c(kPicW, kPicH);
    cairo_t* cr = c.cr();
    SetColor(cr, color::kOliveDark);
    cairo_paint(cr);
    DrawScratches(cr, {0, 0, kPicW, kPicH}, 5, 40);
    // The mouse, left button lit.
    const Box mouse{24, 20, 66, 100};
    RoundedRect(cr, mouse, 30);
    SetColor(cr, {0.72, 0.72, 0.66});
    cairo_fill_preserve(cr);
    SetColor(cr, color::kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Clipping to the rounded body keeps the amber left-button quarter and its dividing lines
    // inside the outline. With the body at x 24 and width 66, the split falls at x 57 and the
    // button is 33 x 42.
    cairo_save(cr);
    RoundedRect(cr, mouse, 30);
    cairo_clip(cr);
    cairo_rectangle(cr, mouse.x, mouse.y, mouse.w / 2, 42);
    SetColor(cr, color::kAmber);
    cairo_fill(cr);
    cairo_move_to(cr, mouse.Cx(), mouse.y);
    cairo_line_to(cr, mouse.Cx(), mouse.y + 42);
    cairo_move_to(cr, mouse.x, mouse.y + 42);
    cairo_line_to(cr, mouse.Right(), mouse.y + 42);
    SetColor(cr, color::kInk);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn after restore so the cord can leave the clipped body. It runs from the top centre and
    // curves over to (130, 14), beside the P key.
    cairo_move_to(cr, mouse.Cx(), mouse.y);
    cairo_curve_to(cr, mouse.Cx(), 4, 120, 4, 130, 14);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Caption(cr, "огонь", mouse.Cx(), 140, 13, color::kAmberLight);

    // P and Esc sit side by side, with the wider Alt + Enter key below them. Each caption lands at
    // the key's bottom plus 15, for example 26 + 34 + 15 = 75 for P.
    KeyCap(cr, {120, 26, 40, 34}, "P", "пауза");
    KeyCap(cr, {178, 26, 48, 34}, "Esc", "в меню");
    KeyCap(cr, {128, 88, 140, 34}, "Alt + Enter", "окно / весь экран");
    PictureFrame(cr);
    return OpaqueItem(std::string(layout::kHelpSmall[1].picture), c);
}

// An enemy recognition chart: silhouettes with what each is worth.
GraphicItem HelpEnemies() {
    // The 20 px grid lines sit on half-pixel offsets so each 1 px stroke covers a single pixel
    // column or row. All lines go into one path and are stroked once at half alpha.
    Canvas c(kPicW, kPicH);
    cairo_t* cr = c.cr();
    SetColor(cr, {0.80, 0.75, 0.56});
    cairo_paint(cr);
    cairo_set_line_width(cr, 1);
    SetColor(cr, {0.55, 0.50, 0.34}, 0.5);
    for (int x = 0; x < kPicW; x += 20) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, kPicH);
    }
    for (int y = 0; y < kPicH; y += 20) {
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, kPicW, y + 0.5);
    }
    cairo_stroke(cr);
    const Rgb ink{0.17, 0.19, 0.11};
    SetColor(cr, ink);
    SoldierFill(cr, {34, 62, 0.8, false}, 2);
    HelicopterFill(cr, {150, 52, 0.6, false});
    TankFill(cr, {252, 62, 0.62, false});
    PickupFill(cr, {60, 126, 0.6, false});
    ArmouredTruckFill(cr, {200, 126, 0.6, false});
    // Each caption shares its silhouette's x, 18 px below it, and the values are the ones listed
    // on the enemies text page.
    const Rgb red{0.62, 0.08, 0.05};
    Caption(cr, "10–70", 34, 80, 14, red);
    Caption(cr, "100", 150, 80, 14, red);
    Caption(cr, "50", 252, 80, 14, red);
    Caption(cr, "30", 60, 144, 14, red);
    Caption(cr, "80", 200, 144, 14, red);
    PictureFrame(cr);
    return OpaqueItem(std::string(layout::kHelpSmall[2].picture), c);
}

// ---- Bonus icons, about 30 pixels across, centred on (x, y).

void Star(cairo_t* cr, double cx, double cy, double ro, double ri) {
    // Ten vertices, π/5 apart, alternate between outer radius ro and inner radius ri, starting
    // straight up at -π/2. With ro 5 the first point is 5 px above the centre. The path is only
    // closed; callers fill and outline it.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 == 0 ? ro : ri;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Strokes and consumes the current path. Icons call it after fill_preserve, so one path is filled
// and then outlined.
void Outline(cairo_t* cr) {
    SetColor(cr, color::kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The body is shifted left and down so the fuse and its star-shaped spark fit to the upper right
// within about 30 px.
void IconBomb(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x - 2, y + 3, 11, 0, 2 * M_PI);
    SetColor(cr, {0.15, 0.15, 0.16});
    cairo_fill_preserve(cr);
    Outline(cr);
    cairo_arc(cr, x - 6, y - 1, 3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    cairo_move_to(cr, x + 5, y - 6);
    cairo_curve_to(cr, x + 9, y - 12, x + 12, y - 10, x + 12, y - 14);
    SetColor(cr, color::kKhaki);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Star(cr, x + 12, y - 15, 5, 2);
    SetColor(cr, color::kAmber);
    cairo_fill(cr);
}

// The two bar rectangles overlap and are filled in one call, so they make a single red cross.
void IconMed(cairo_t* cr, double x, double y) {
    RoundedRect(cr, {x - 13, y - 10, 26, 22}, 3);
    SetColor(cr, {0.95, 0.95, 0.92});
    cairo_fill_preserve(cr);
    Outline(cr);
    cairo_rectangle(cr, x - 3, y - 7, 6, 16);
    cairo_rectangle(cr, x - 8, y - 2, 16, 6);
    SetColor(cr, {0.85, 0.10, 0.08});
    cairo_fill(cr);
}

// Two mirrored cubic curves run from the bottom point up to the top notch and back.
void IconLife(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x, y + 12);
    cairo_curve_to(cr, x - 20, y - 2, x - 10, y - 16, x, y - 6);
    cairo_curve_to(cr, x + 10, y - 16, x + 20, y - 2, x, y + 12);
    cairo_close_path(cr);
    SetColor(cr, {0.88, 0.12, 0.12});
    cairo_fill_preserve(cr);
    Outline(cr);
    cairo_arc(cr, x - 6, y - 4, 2.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
}

void IconDollar(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x, y, 12, 0, 2 * M_PI);
    SetColor(cr, {0.30, 0.62, 0.22});
    cairo_fill_preserve(cr);
    Outline(cr);
    TextStyle s;
    s.size = 18;
    s.fill = s.fillBottom = {0.92, 1.0, 0.80};
    s.outlineWidth = 1;
    DrawTextMid(cr, "$", x, y, s);
}

// In cairo's y-down space, the arc from 0.85π to 2.15π runs from lower left over the top to lower
// right. Two straight lines close it into a jaw 12 px below the centre, and the eyes and nose are
// then filled in ink.
void IconSkull(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x, y - 2, 11, M_PI * 0.85, M_PI * 2.15);
    cairo_line_to(cr, x + 6, y + 12);
    cairo_line_to(cr, x - 6, y + 12);
    cairo_close_path(cr);
    SetColor(cr, {0.93, 0.91, 0.84});
    cairo_fill_preserve(cr);
    Outline(cr);
    SetColor(cr, color::kInk);
    cairo_arc(cr, x - 4.5, y - 2, 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, x + 4.5, y - 2, 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, x, y + 2);
    cairo_line_to(cr, x - 2, y + 6);
    cairo_line_to(cr, x + 2, y + 6);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void IconArtillery(cairo_t* cr, double x, double y) {
    // A shell falling nose down.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, 0.5);
    cairo_move_to(cr, -5, -12);
    cairo_line_to(cr, 5, -12);
    cairo_line_to(cr, 5, 4);
    cairo_curve_to(cr, 5, 10, 1, 14, 0, 15);
    cairo_curve_to(cr, -1, 14, -5, 10, -5, 4);
    cairo_close_path(cr);
    SetColor(cr, {0.52, 0.55, 0.30});
    cairo_fill_preserve(cr);
    Outline(cr);
    cairo_rectangle(cr, -5, -14, 10, 4);
    SetColor(cr, color::kAmber);
    cairo_fill_preserve(cr);
    Outline(cr);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, x - 14 + i * 5, y - 14 - i * 2);
        cairo_line_to(cr, x - 10 + i * 5, y - 6 - i * 2);
    }
    SetColor(cr, color::kSand, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void IconBurst(cairo_t* cr, double x, double y) {
    // Three identical cartridges, spaced 8 px apart about the centre.
    for (int i = -1; i <= 1; ++i) {
        const double bx = x + i * 8;
        cairo_move_to(cr, bx - 3, y + 12);
        cairo_line_to(cr, bx - 3, y - 4);
        cairo_curve_to(cr, bx - 3, y - 9, bx, y - 13, bx, y - 13);
        cairo_curve_to(cr, bx, y - 13, bx + 3, y - 9, bx + 3, y - 4);
        cairo_line_to(cr, bx + 3, y + 12);
        cairo_close_path(cr);
        SetColor(cr, {0.90, 0.66, 0.22});
        cairo_fill_preserve(cr);
        Outline(cr);
    }
}

GraphicItem HelpBonuses() {
    Canvas c(kPicW, kPicH);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kPicH);
    AddStop(sky, 0, {0.26, 0.32, 0.30});
    AddStop(sky, 1, {0.56, 0.58, 0.48});
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    using Icon = void (*)(cairo_t*, double, double);
    struct Entry {
        Icon draw;
        const char* name;
    };
    // In the order of the bonus list on the last help page.
    const Entry entries[] = {{IconBomb, "бомба"},  {IconMed, "аптечка"},       {IconLife, "жизнь"},
                             {IconDollar, "+100"}, {IconSkull, "череп"},        {IconArtillery, "удар"},
                             {IconBurst, "очередь"}};
    // The loop bound must match the seven entries. The first four sit at y 38, x 42, 114, 186 and
    // 258. The last three sit at y 100, x 78, 150 and 222, halfway between the ones above, each
    // captioned 30 px below.
    for (int i = 0; i < 7; ++i) {
        const bool top = i < 4;
        const double x = top ? 42 + i * 72 : 78 + (i - 4) * 72;
        const double y = top ? 38 : 100;
        entries[i].draw(cr, x, y);
        Caption(cr, entries[i].name, x, y + 30, 13, color::kSand);
    }
    PictureFrame(cr);
    return OpaqueItem(std::string(layout::kHelpSmall[3].picture), c);
}

// The four illustrations are pushed first, then the four text pages. The touch controls page is
// named after kHelpPageTouch[1] and drawn with index 1, so its number and text flow match the
// mouse controls page it replaces.
void HelpPictures(std::vector<GraphicItem>& items) {
    items.push_back(HelpGoal());
    items.push_back(HelpControls());
    items.push_back(HelpEnemies());
    items.push_back(HelpBonuses());
    const auto pages = HelpPages();
    for (int i = 0; i < 4; ++i) items.push_back(HelpText(layout::kHelpPage[i], i, pages[i]));
    items.push_back(HelpText(layout::kHelpPageTouch[1], 1, TouchControlsPage()));
}

// ---- Options.

struct Choice {
    // One two-way option button: the plate's hot area, the lit picture's placement and its label.
    layout::HotRect area;
    layout::Placement marker;
    const char* label;
};

void OptionsScreen(std::vector<GraphicItem>& items) {
    // The full-screen plate ends well before its wide click area, for balance with the others.
    const layout::HotRect fullScreen{layout::kOptionsFullScreen.X1, 640, layout::kOptionsFullScreen.Y1,
                                     layout::kOptionsFullScreen.Y2};
    const Choice choices[] = {
        {layout::kOptionsWindowMode, layout::kOptWindowMode, "ОКНО"},
        {fullScreen, layout::kOptFullScreen, "ПОЛНЫЙ ЭКРАН"},
        {layout::kOptionsMusicOn, layout::kOptMusicOn, "ВКЛ"},
        {layout::kOptionsMusicOff, layout::kOptMusicOff, "ВЫКЛ"},
        {layout::kOptionsSoundOn, layout::kOptSoundOn, "ВКЛ"},
        {layout::kOptionsSoundOff, layout::kOptSoundOff, "ВЫКЛ"},
    };
    Panel p("НАСТРОЙКИ", 83);
    cairo_t* cr = p.cr();
    // Each row label is centred on its first choice's hot rectangle, with Y2 taken as inclusive.
    // Y1 100 and Y2 129 give (100 + 129 + 1) / 2 = 115.
    const struct {
        const char* label;
        const layout::HotRect& first;
    } rows[] = {{"ЭКРАН", layout::kOptionsWindowMode},
                {"МУЗЫКА", layout::kOptionsMusicOn},
                {"ЗВУК", layout::kOptionsSoundOn}};
    const TextStyle label = LabelStyle(26);
    for (const auto& row : rows) {
        const double cy = (row.first.Y1 + row.first.Y2 + 1) / 2.0;
        DrawTextMid(cr, row.label, 84, cy, label, Align::kLeft);
        // A dotted leader runs from 12 px past the label to 10 px before the first choice, 6 px
        // below the centre. The dash is reset after each stroke so later lines are solid.
        const double from = 84 + TextWidth(cr, row.label, label) + 12;
        cairo_set_line_width(cr, 2);
        const double dots[] = {2, 5};
        cairo_set_dash(cr, dots, 2, 0);
        cairo_move_to(cr, from, cy + 6);
        cairo_line_to(cr, row.first.X1 - 10, cy + 6);
        SetColor(cr, color::kKhaki, 0.6);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }

    std::vector<ButtonSpec> specs;
    // Every choice uses label size 22 and is painted in the off look. The lit pictures, pushed
    // later, show the selected state.
    for (const Choice& ch : choices) specs.push_back({ch.area, ch.marker, ch.label, 22});
    for (const ButtonSpec& b : specs) DrawButton(cr, b, PlateLook::kOff);

    // The text field: a sunken box, a pencil mark before the text written at X 390.
    const Box field = FromHot(layout::kOptionsTextField);
    DrawInset(cr, field);
    DrawTextMid(cr, "ГОРОД", 84, field.Cy() - 6, label, Align::kLeft);
    TextStyle hint = BodyStyle();
    hint.size = 13;
    hint.fill = hint.fillBottom = color::kKhaki;
    hint.outlineWidth = 1;
    DrawText(cr, "для онлайн-таблицы", 84, field.Cy() + 22, hint);
    // Translating and rotating about a point 24 px inside the field lets the pencil body and tip
    // use local coordinates. Restore undoes the transform before the back button is drawn.
    cairo_save(cr);
    cairo_translate(cr, field.x + 24, field.Cy());
    cairo_rotate(cr, -0.8);
    cairo_rectangle(cr, -4, -14, 8, 22);
    SetColor(cr, color::kAmber);
    cairo_fill_preserve(cr);
    Outline(cr);
    cairo_move_to(cr, -4, 8);
    cairo_line_to(cr, 0, 15);
    cairo_line_to(cr, 4, 8);
    cairo_close_path(cr);
    SetColor(cr, color::kSand);
    cairo_fill_preserve(cr);
    Outline(cr);
    cairo_restore(cr);

    // Pushed after the panel: the six choices' lit pictures first, then the back button's.
    DrawButton(cr, kBackOptions, PlateLook::kNormal);
    items.push_back(KeyedItem(std::string(layout::kFonOptions.picture), p.c.canvas));
    for (const ButtonSpec& b : specs) items.push_back(LitButtonItem(b));
    items.push_back(LitButtonItem(kBackOptions));
}

// ---- High scores.

void HighScoreScreen(std::vector<GraphicItem>& items) {
    // Headers, one sunken slot per row, two-way column rules and rank numbers are all painted into
    // the panel. The three row buttons follow, painted and then pushed as lit items.
    Panel p("РЕКОРДЫ", 97);
    cairo_t* cr = p.cr();
    // Gold, silver and bronze for the first three ranks; the rest use khaki.
    const Rgb medals[] = {{1.0, 0.82, 0.25}, {0.86, 0.88, 0.90}, {0.85, 0.55, 0.30}};
    TextStyle rank = LabelStyle(20);
    rank.stencil = false;
    rank.shadow = 0;
    TextStyle head = BodyStyle();
    head.size = 14;
    head.fill = head.fillBottom = color::kKhaki;
    head.outlineWidth = 1;
    DrawText(cr, "МЕСТО", 150, 138, head, Align::kCenter);
    DrawText(cr, "ИМЯ", 225, 138, head);
    DrawText(cr, "ОЧКИ", 545, 138, head);
    for (size_t i = 0; i < layout::kHighScoreRowY.size(); ++i) {
        const double y = layout::kHighScoreRowY[i];
        // Each slot spans x 112 to 688 and starts 3 px above the row's y. The 1 px rules at 188
        // and 528 separate the rank, name and score columns, whose heads are at 150 (centred), 225
        // and 545.
        const Box slot{112, y - 3, 576, 25};
        DrawInset(cr, slot);
        cairo_rectangle(cr, 188, y - 1, 1, 21);
        cairo_rectangle(cr, 528, y - 1, 1, 21);
        SetColor(cr, color::kKhaki, 0.3);
        cairo_fill(cr);
        // The shared rank style is changed on every row, so the colour must be assigned each time,
        // not only for the medal ranks.
        rank.fill = rank.fillBottom = i < 3 ? medals[i] : color::kKhaki;
        DrawTextMid(cr, std::to_string(i + 1), 150, slot.Cy(), rank);
        if (i < 3) {
            // Only the first three ranks get a star, filled in the medal colour and outlined.
            Star(cr, 126, slot.Cy(), 7, 3);
            SetColor(cr, medals[i]);
            cairo_fill_preserve(cr);
            Outline(cr);
        }
    }

    const ButtonSpec clear = InRow(layout::kHighScoreClear, layout::kHlHighScoreClear, "ОЧИСТИТЬ", 20);
    const ButtonSpec view = InRow(layout::kHighScoreView, layout::kHlHighScoreView, "ОНЛАЙН", 20);
    // Clear, back, then view, the same order in both loops, so the lit items follow the panel in
    // the order the plates were painted.
    for (const ButtonSpec* b : {&clear, &kBackHighScores, &view}) DrawButton(cr, *b, PlateLook::kNormal);
    items.push_back(KeyedItem(std::string(layout::kFonHighScores.picture), p.c.canvas));
    for (const ButtonSpec* b : {&clear, &kBackHighScores, &view}) items.push_back(LitButtonItem(*b));
}

}  // namespace

// The backdrop goes first, and each screen's panel is followed by its own lit items. The help
// illustrations and text pages come right after the help screen.
void AddMenuPanels(std::vector<GraphicItem>& items) {
    items.push_back(Backdrop());
    HelpScreen(items);
    HelpPictures(items);
    OptionsScreen(items);
    HighScoreScreen(items);
}

}  // namespace grostan::gen::iface
