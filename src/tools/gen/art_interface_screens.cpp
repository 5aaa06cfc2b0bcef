// Full-screen pictures. They share one battlefield at sunset, lit
// differently per screen, so leaving the menu for the quit question or
// losing the game feels like the same front line.

#include <cmath>

#include "art_interface_figures.h"
#include "art_interface_parts.h"
#include "art_interface_style.h"

namespace grostan::gen::iface {

namespace {

// Screen size from the layout; the full-screen canvases, the ridge ends, the star spread and the
// vignette centre all derive from these two values.
constexpr int kW = layout::kScreenWidth, kH = layout::kScreenHeight;

// Each screen picks one mood, and the mood alone decides which palette every layer of the shared
// battlefield is painted with.
enum class Mood { kSunset, kNight, kBlood };

// Colours listed from the top of the sky down: top, middle and horizon feed the sky gradient, sun
// the disc, then far, near and ground fill the three ridges in that order.
struct Sky {
    Rgb top, middle, horizon, sun, far, near, ground;
};

// The final return is reached only for a value outside the three enumerators.
Sky SkyOf(Mood m) {
    switch (m) {
        case Mood::kSunset:
            return {{0.07, 0.06, 0.13}, {0.45, 0.13, 0.10}, {0.98, 0.55, 0.17}, {1.0, 0.86, 0.52},
                    {0.30, 0.10, 0.11}, {0.15, 0.06, 0.07}, {0.05, 0.03, 0.04}};
        case Mood::kNight:
            return {{0.03, 0.04, 0.06}, {0.10, 0.13, 0.12}, {0.30, 0.33, 0.20}, {0.78, 0.80, 0.62},
                    {0.10, 0.12, 0.10}, {0.06, 0.07, 0.06}, {0.03, 0.03, 0.03}};
        case Mood::kBlood:
            return {{0.05, 0.01, 0.02}, {0.30, 0.04, 0.04}, {0.70, 0.18, 0.06}, {1.0, 0.50, 0.25},
                    {0.20, 0.04, 0.05}, {0.10, 0.02, 0.03}, {0.03, 0.01, 0.01}};
    }
    return {};
}

// A ridge line across the screen from seeded bumps.
void Ridge(cairo_t* cr, uint32_t seed, double base, double amplitude, double step, bool jagged) {
    // Seeded, so a given seed yields the same bumps on every screen; the far ridge (seed 11) is
    // identical behind the splash, menu, quit question and game over.
    Rng rng(seed);
    // The path starts 10 px below and left of the screen corner, so closing it encloses everything
    // under the ridge line and the filled shape never shows an edge.
    cairo_move_to(cr, -10, kH + 10);
    double prevX = -10, prevY = base;
    cairo_line_to(cr, prevX, prevY);
    // Bumps are spaced by step and run past the right edge. With step 38 the first bump is at x =
    // 28, and the last one lies beyond kW + 10 so the line never ends on screen.
    for (double x = -10 + step; x <= kW + 10 + step; x += step) {
        // Screen y grows downward, so subtracting a random 0..amplitude makes bumps rise above
        // base and never dip below it.
        const double y = base - rng.Range(0, amplitude);
        if (jagged) {
            cairo_line_to(cr, x, y);
        } else {
            // Both control points sit at the midpoint x, one at the old height and one at the new.
            // Each step becomes an S-curve that is flat at every bump.
            const double mx = (prevX + x) / 2;
            cairo_curve_to(cr, mx, prevY, mx, y, x, y);
        }
        prevX = x, prevY = y;
    }
    // Drops below the bottom-right corner before closing. The caller fills the path, because Ridge
    // only builds it.
    cairo_line_to(cr, kW + 10 + step, kH + 10);
    cairo_close_path(cr);
}

void Smoke(cairo_t* cr, uint32_t seed, double x, double y, double height, Rgb tint) {
    // Fourteen puffs climb up and to the right. With height 220 the last puff sits 110 px right
    // and 220 px up, at radius 10 + 220 * 0.22 = 58.4, and its alpha falls from 0.32 to 0.128. The
    // seed keeps the jitter the same on every run.
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        const double t = i / 13.0;
        const double r = 10 + t * height * 0.22;
        const double cx = x + t * height * 0.5 + rng.Range(-6, 6), cy = y - t * height + rng.Range(-4, 4);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        AddStop(p, 0, tint, 0.32 * (1 - t * 0.6));
        AddStop(p, 1, tint, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void BarbedWire(cairo_t* cr, double x1, double x2, double y, Rgb c) {
    SetColor(cr, c);
    cairo_set_line_width(cr, 1.5);
    for (double x = x1; x < x2; x += 9) {
        cairo_save(cr);
        // The coil ellipse is built in scaled space inside save/restore. The path survives the
        // restore, so the single stroke afterwards keeps a 1.5 px line that the 0.55 squeeze does
        // not thin.
        cairo_translate(cr, x + 8, y - 9);
        cairo_scale(cr, 0.55, 1);
        // Starts each coil as its own sub-path, so no joining line is drawn from the previous
        // coil.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y - 4);
    cairo_line_to(cr, x2, y - 4);
    cairo_stroke(cr);
    // Posts are 3 px wide and 28 px tall, from y - 26 to y + 2, one every 90 px starting 40 px in
    // from x1.
    for (double x = x1 + 40; x < x2; x += 90) {
        cairo_rectangle(cr, x, y - 26, 3, 28);
        cairo_fill(cr);
    }
}

// The shared front line: sky, sun, ridges, smoke and the enemy's vehicles.
void DrawBattlefield(cairo_t* cr, Mood mood, double sunX, double sunY) {
    // Layers paint over each other in this order: sky, stars, halo, sun, haze, far ridge, smoke,
    // near ridge, ground. The smoke therefore rises in front of the far ridge but behind the near
    // one.
    const Sky s = SkyOf(mood);
    // The gradient spans y 0..440. Below that, cairo's default pad extend keeps the horizon
    // colour.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 440);
    AddStop(sky, 0, s.top);
    AddStop(sky, 0.55, s.middle);
    AddStop(sky, 1, s.horizon);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // Fixed seed 77 gives the same 90 stars on every screen, all in the top 170 px. Alpha is
    // scaled by 1 - y/200, so a star at y = 170 keeps only 15% of its random brightness; flooring
    // puts each one on a single pixel.
    Rng stars(77);
    for (int i = 0; i < 90; ++i) {
        const double x = stars.Range(0, kW), y = stars.Range(0, 170);
        cairo_set_source_rgba(cr, 1, 1, 0.9, stars.Range(0.15, 0.6) * (1 - y / 200));
        cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
        cairo_fill(cr);
    }

    // The halo covers the whole screen but fades to nothing at radius 320. The sun disc's gradient
    // focus sits 20 px above its centre, which brightens its upper part.
    cairo_pattern_t* halo = cairo_pattern_create_radial(sunX, sunY, 0, sunX, sunY, 320);
    AddStop(halo, 0, s.sun, 0.55);
    AddStop(halo, 0.35, s.horizon, 0.25);
    AddStop(halo, 1, s.horizon, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    cairo_pattern_t* sun = cairo_pattern_create_radial(sunX, sunY - 20, 10, sunX, sunY, 92);
    AddStop(sun, 0, {1, 0.98, 0.85});
    AddStop(sun, 1, s.sun);
    cairo_set_source(cr, sun);
    cairo_arc(cr, sunX, sunY, 92, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(sun);
    // Haze bands across the sun.
    for (int i = 0; i < 4; ++i) {
        // A unit circle scaled into a flat ellipse. Band i moves 25 px right and 22 px down, from
        // 190 by 5 at i = 0 to 130 by 8 at i = 3; the colour is set after the restore, so only the
        // path is scaled.
        cairo_save(cr);
        cairo_translate(cr, sunX - 60 + i * 25, sunY - 50 + i * 22);
        cairo_scale(cr, 190 - i * 20, 5 + i);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, s.middle, 0.55);
        cairo_fill(cr);
    }

    // Seeds 11, 12 and 13 with bases 420, 470 and 540: a jagged far ridge with 38 px steps and
    // bumps up to 55 px, then two smoother, flatter ones, each filled right after its path is
    // built.
    Ridge(cr, 11, 420, 55, 38, true);
    SetColor(cr, s.far);
    cairo_fill(cr);
    Smoke(cr, 5, 120, 430, 220, Shade(s.far, 0.6));
    Smoke(cr, 6, 700, 440, 180, Shade(s.far, 0.6));
    Ridge(cr, 12, 470, 30, 120, false);
    SetColor(cr, s.near);
    cairo_fill(cr);
    Ridge(cr, 13, 540, 20, 160, false);
    SetColor(cr, s.ground);
    cairo_fill(cr);
}

void DrawEnemies(cairo_t* cr, Mood mood) {
    // Figures take palette colours, so they read as silhouettes on the matching ridge. The colour
    // is set before each group of figure calls.
    const Sky s = SkyOf(mood);
    SetColor(cr, s.near);
    TankFill(cr, {170, 452, 1.5, false});
    PickupFill(cr, {690, 470, 0.8, true});
    SetColor(cr, s.ground);
    // Five soldiers 34 px apart from x = 330, with every other one 6 px lower. Scale cycles 0.9,
    // 0.96, 1.02, and the last argument cycles -2, 1, 4, -2, 1.
    for (int i = 0; i < 5; ++i) SoldierFill(cr, {330.0 + i * 34, 548.0 + (i % 2) * 6, 0.9 + (i % 3) * 0.06, false}, (i % 3) * 3 - 2);
    SetColor(cr, Shade(s.far, 0.7));
    PalmFill(cr, {40, 470, 1.3, false});
}

TextStyle TitleStyle(double size) {
    TextStyle t;
    t.size = size;
    t.condense = 0.92;
    t.fill = {0.98, 0.94, 0.78};
    t.fillBottom = {0.66, 0.60, 0.36};
    t.outline = color::kInk;
    t.outlineWidth = size / 28;
    t.stencil = true;
    t.shadow = size / 22;
    return t;
}

void DrawVignette(cairo_t* cr, double strength) {
    // Clear within 200 px of the centre, darkening to the given alpha at 560 px; pad extend keeps
    // the corners at full strength.
    cairo_pattern_t* v = cairo_pattern_create_radial(kW / 2.0, kH / 2.0, 200, kW / 2.0, kH / 2.0, 560);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, strength);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

GraphicItem Splash() {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    DrawBattlefield(cr, Mood::kSunset, 540, 420);
    DrawEnemies(cr, Mood::kSunset);

    // A helicopter crossing the sun, caught in a sight.
    cairo_push_group(cr);
    SetColor(cr, {0.06, 0.03, 0.04});
    HelicopterFill(cr, {560, 318, 1.25, true});
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_push_group(cr);
    SetColor(cr, {0.18, 0.06, 0.07});
    HelicopterFill(cr, {705, 232, 0.55, true});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.9);
    DrawReticle(cr, 555, 300, 78, 1.0, 0.30, 0.15, 0.85);
    // The vignette comes after the figures so it darkens them too, and before the lettering so the
    // title is not dimmed.
    DrawVignette(cr, 0.6);

    const TextStyle title = TitleStyle(118);
    DrawText(cr, "ГРОСТАН", kW / 2.0, 160, title, Align::kCenter);
    TextStyle tag;
    tag.size = 26;
    tag.condense = 0.9;
    tag.fill = color::kAmberLight;
    tag.fillBottom = color::kAmber;
    tag.outlineWidth = 2;
    tag.shadow = 2;
    // A dark band 340 by 36 with amber rules along its top and bottom. The tag line's centre, y =
    // 194, is the middle of the band: 176 + 36 / 2.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_rectangle(cr, 230, 176, 340, 36);
    cairo_fill(cr);
    SetColor(cr, color::kAmber, 0.8);
    cairo_rectangle(cr, 230, 176, 340, 2);
    cairo_rectangle(cr, 230, 210, 340, 2);
    cairo_fill(cr);
    DrawTextMid(cr, "ДЕРЖИ ОБОРОНУ!", kW / 2.0, 194, tag);

    // The splash waits a fixed time with nothing to count, so no progress gauge.
    TextStyle load;
    load.size = 20;
    load.fill = color::kSand;
    load.fillBottom = color::kKhaki;
    DrawTextMid(cr, "Загрузка...", kW / 2.0, 570, load);
    // OpaqueItem dithers the canvas before converting it.
    return OpaqueItem("Splash Screen", c);
}

// The six main-menu buttons, painted here and lit by their own pictures.
std::vector<ButtonSpec> MenuButtons() {
    // Fields in order: hot area, lit-picture placement, label, font size. Every menu label uses
    // size 34, and Fit in DrawButton shrinks any label that is too wide.
    return {
        {layout::kMenuStart, layout::kHlStartGame, "НОВАЯ ИГРА", 34},
        {layout::kMenuHelp, layout::kHlHelp, "ПОМОЩЬ", 34},
        {layout::kMenuOptions, layout::kHlOptions, "НАСТРОЙКИ", 34},
        {layout::kMenuHighScores, layout::kHlHighScore, "РЕКОРДЫ", 34},
        {layout::kMenuMoreGames, layout::kHlVisitWebSite, "ДРУГИЕ ИГРЫ", 34},
        {layout::kMenuExit, layout::kHlExit, "ВЫХОД", 34},
    };
}

void Menu(std::vector<GraphicItem>& items) {
    // Produces seven items: the menu picture first, then one lit picture per button in MenuButtons
    // order.
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    // The board hides the middle: the sun and the enemy stand at the sides.
    DrawBattlefield(cr, Mood::kSunset, 700, 440);
    const Sky sky = SkyOf(Mood::kSunset);
    SetColor(cr, sky.near);
    TankFill(cr, {95, 478, 1.0, false});
    SetColor(cr, {0.10, 0.04, 0.05});
    HelicopterFill(cr, {715, 190, 0.8, true});
    SetColor(cr, sky.ground);
    SoldierFill(cr, {700, 560, 1.1, true}, 2);
    SoldierFill(cr, {752, 566, 1.1, true}, -1);
    // A 30% near-black wash dims the whole scene before the vignette, so the buttons stand out.
    cairo_set_source_rgba(cr, 0.02, 0.02, 0.03, 0.30);
    cairo_paint(cr);
    DrawVignette(cr, 0.7);

    // A steel board carries the plates, bolted to two posts.
    for (const double x : {198.0, 590.0}) {
        // The posts start at y = 540, under the board's bottom edge (8 + 540 = 548). Because the
        // board is painted afterwards, their tops are hidden behind it.
        cairo_rectangle(cr, x, 540, 12, 60);
        SetColor(cr, color::kSteelDark);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 2, 540, 3, 60);
        SetColor(cr, color::kSteel);
        cairo_fill(cr);
    }
    const Box board{168, 8, 464, 540};
    // Grouping lets the whole panel be painted at 0.93 alpha, so the battlefield shows faintly
    // through it.
    cairo_push_group(cr);
    DrawFramedPanel(cr, board, 31);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.93);

    const auto buttons = MenuButtons();
    for (const ButtonSpec& b : buttons) {
        const Box box = ButtonBox(b);
        // A translucent copy offset 4 px right and 5 px down is painted before each plate as its
        // drop shadow.
        SetColor(cr, color::kInk, 0.45);
        RoundedRect(cr, {box.x + 4, box.y + 5, box.w, box.h}, 4);
        cairo_fill(cr);
        DrawButton(cr, b, PlateLook::kNormal);
    }

    TextStyle logo = TitleStyle(30);
    logo.shadow = 2;
    DrawText(cr, "ГРОСТАН", 88, 586, logo, Align::kCenter);
    items.push_back(OpaqueItem("menu", c));
    // Buttons are painted normal inside the menu picture; the lit look exists only in these
    // separate pictures.
    for (const ButtonSpec& b : buttons) items.push_back(LitButtonItem(b));
}

void ExitQuestion(std::vector<GraphicItem>& items) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    DrawBattlefield(cr, Mood::kNight, 620, 410);
    DrawEnemies(cr, Mood::kNight);
    DrawVignette(cr, 0.8);

    // Centred between the yes and no buttons rather than on the screen.
    const Box panel{161, 190, 460, 250};
    // Panel seed 47 gives this panel its own scratches and camouflage; the hazard strip sits 14 px
    // inside the frame.
    DrawFramedPanel(cr, panel, 47);
    DrawHazardStripes(cr, {panel.x + 14, panel.y + 14, panel.w - 28, 10}, 12);
    TextStyle q = TitleStyle(40);
    q.shadow = 3;
    // Fit only shrinks, and only when the question is wider than 390 px (460 - 70).
    q = Fit(cr, "ВЫЙТИ ИЗ ИГРЫ?", q, panel.w - 70);
    DrawTextMid(cr, "ВЫЙТИ ИЗ ИГРЫ?", panel.Cx(), 268, q);
    TextStyle note;
    note.size = 17;
    note.bold = false;
    note.fill = color::kKhaki;
    note.fillBottom = color::kKhaki;
    note.outlineWidth = 1.5;
    DrawTextMid(cr, "Позиции останутся без прикрытия.", panel.Cx(), 315, note);

    const ButtonSpec yes{layout::kExitYes, layout::kHlExitGameYes, "ДА", 28};
    // The no button copies the yes button's width and font size and is centred in its own hot
    // area.
    const ButtonSpec no = PairedNo(yes, layout::kExitNo, layout::kHlExitGameNo);
    DrawButton(cr, yes, PlateLook::kNormal);
    DrawButton(cr, no, PlateLook::kNormal);
    // Pushes three items: the scene, then the lit yes and lit no pictures.
    items.push_back(OpaqueItem("SceneExit", c));
    items.push_back(LitButtonItem(yes));
    items.push_back(LitButtonItem(no));
}

GraphicItem GameOver() {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    DrawBattlefield(cr, Mood::kBlood, 400, 470);
    const Sky s = SkyOf(Mood::kBlood);
    SetColor(cr, s.near);
    // No DrawEnemies here: a larger tank, a memorial and barbed wire on both sides replace the
    // usual figures.
    TankFill(cr, {130, 500, 1.7, false});
    SetColor(cr, s.ground);
    MemorialFill(cr, {400, 560, 1.6, false});
    BarbedWire(cr, 470, 800, 575, s.near);
    BarbedWire(cr, 0, 300, 585, s.near);
    Smoke(cr, 9, 150, 440, 260, {0.12, 0.08, 0.08});
    DrawVignette(cr, 0.75);

    TextStyle title = TitleStyle(76);
    // Same title style but recoloured to a warm top and a red bottom to match the blood mood.
    title.fill = {1.0, 0.86, 0.70};
    title.fillBottom = {0.78, 0.22, 0.12};
    DrawText(cr, "ИГРА ОКОНЧЕНА", kW / 2.0, 100, title, Align::kCenter);
    return OpaqueItem("bgGameOver", c);
}

// Our emblem on black, for the screen that waits for an advertisement.
GraphicItem Logo(const char* name, const char* caption) {
    // Canvas size is fixed at 420 by 200, independent of the screen size, and painted black first
    // because the item is opaque.
    Canvas c(420, 200);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    DrawReticle(cr, 210, 78, 70, 0.75, 0.70, 0.45, 0.35);
    const TextStyle title = TitleStyle(68);
    DrawText(cr, "ГРОСТАН", 210, 104, title, Align::kCenter);
    SetColor(cr, color::kAmber, 0.85);
    cairo_rectangle(cr, 90, 126, 240, 2);
    cairo_fill(cr);
    TextStyle t;
    t.size = 22;
    t.fill = color::kSand;
    t.fillBottom = color::kKhaki;
    DrawTextMid(cr, caption, 210, 160, t);
    return OpaqueItem(name, c);
}

}  // namespace

void AddScreens(std::vector<GraphicItem>& items) {
    // Adds fourteen items in this order: splash, menu with six lit buttons, quit scene with two
    // lit buttons, game over, then the two logos.
    items.push_back(Splash());
    Menu(items);
    ExitQuestion(items);
    items.push_back(GameOver());
    // Both logos share the same drawing and differ only in item name and caption.
    items.push_back(Logo("logo_loading", "Загрузка..."));
    items.push_back(Logo("logo_wait", "Подождите..."));
}

}  // namespace grostan::gen::iface
