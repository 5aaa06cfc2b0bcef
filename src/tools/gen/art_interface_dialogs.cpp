// Panels shown over another screen: the leave-game and clear-table
// questions, the name panel of the game-over screen and the pause sign.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "art_interface_parts.h"
#include "art_interface_style.h"

namespace grostan::gen::iface {

namespace {

TextStyle QuestionStyle() {
    TextStyle s;
    s.size = 34;
    s.condense = 0.9;
    s.fill = {0.98, 0.94, 0.78};
    s.fillBottom = {0.70, 0.64, 0.40};
    s.outlineWidth = 2.5;
    s.stencil = true;
    s.shadow = 3;
    return s;
}

TextStyle NoteStyle() {
    TextStyle s;
    s.size = 17;
    s.bold = false;
    s.fill = s.fillBottom = color::kKhaki;
    s.outlineWidth = 1.5;
    return s;
}

// A question panel at its placement, with its yes and no buttons and their lit pictures.
// Widths centre each panel between its two buttons.
void Question(std::vector<GraphicItem>& items, const layout::Placement& at, int w, int h, const char* question,
              const char* note, const ButtonSpec& yes, const ButtonSpec& no, uint32_t seed) {
    ScreenCanvas c(at.X, at.Y, w, h);
    cairo_t* cr = c.cr();
    const Box panel{double(at.X), double(at.Y), double(w), double(h)};
    DrawFramedPanel(cr, panel, seed);
    DrawHazardStripes(cr, {panel.x + 14, panel.y + 14, panel.w - 28, 10}, 12);
    const TextStyle q = Fit(cr, question, QuestionStyle(), panel.w - 60);
    DrawTextMid(cr, question, panel.Cx(), panel.y + 68, q);
    DrawTextMid(cr, note, panel.Cx(), panel.y + 112, NoteStyle());
    DrawButton(cr, yes, PlateLook::kNormal);
    DrawButton(cr, no, PlateLook::kNormal);
    items.push_back(KeyedItem(std::string(at.picture), c.canvas));
    items.push_back(LitButtonItem(yes));
    items.push_back(LitButtonItem(no));
}

void LeaveGameQuestion(std::vector<GraphicItem>& items) {
    const ButtonSpec yes{layout::kMainExitYes, layout::kHlMainExitYes, "ДА", 26};
    const ButtonSpec no = PairedNo(yes, layout::kMainExitNo, layout::kHlMainExitNo);
    Question(items, layout::kPanelMainExit, 450, 262, "ВЫЙТИ В МЕНЮ?", "Текущий бой будет прерван.", yes, no, 211);
}

void ClearTableQuestion(std::vector<GraphicItem>& items) {
    const ButtonSpec yes{layout::kClearYes, layout::kHlClearYes, "ДА", 26};
    const ButtonSpec no = PairedNo(yes, layout::kClearNo, layout::kHlClearNo);
    Question(items, layout::kPanelClearHighScore, 412, 246, "ОЧИСТИТЬ ТАБЛИЦУ?", "Все рекорды будут стёрты.", yes,
             no, 223);
}

// The game-over name panel, centred; the game writes the score and the name into it.
void NamePanel(std::vector<GraphicItem>& items) {
    constexpr int kW = 540, kH = 330;
    const int x0 = (layout::kScreenWidth - kW) / 2, y0 = (layout::kScreenHeight - kH) / 2;
    ScreenCanvas c(x0, y0, kW, kH);
    cairo_t* cr = c.cr();
    const Box panel{double(x0), double(y0), kW, kH};
    DrawFramedPanel(cr, panel, 239);

    TextStyle title = QuestionStyle();
    title.fill = color::kAmberLight;
    title.fillBottom = color::kAmber;
    DrawTextMid(cr, "НОВЫЙ РЕКОРД!", panel.Cx(), y0 + 34, title);

    // Score slot: digits 28 high drawn from Y 197, centred on X 400.
    DrawInset(cr, {290, 192, 220, 38});
    SetColor(cr, color::kKhaki, 0.5);
    cairo_rectangle(cr, 200, 261, 170, 1);
    cairo_rectangle(cr, 430, 261, 170, 1);
    cairo_fill(cr);
    for (const double x : {385.0, 400.0, 415.0}) {
        cairo_arc(cr, x, 261.5, 3, 0, 2 * M_PI);
        SetColor(cr, color::kAmber, 0.9);
        cairo_fill(cr);
    }
    TextStyle label;
    label.size = 22;
    label.fill = color::kSand;
    label.fillBottom = color::kKhaki;
    label.stencil = true;
    DrawTextMid(cr, "ВВЕДИТЕ ИМЯ", panel.Cx(), 306, label);

    // Send-result check box, its mark is a picture of its own.
    const Box box{168, 386, 26, 26};
    // The name is written from the field's left edge (X 180): the sunken box
    // starts further left, in line with the check box, so the first letter
    // stands clear of the edge.
    const Box field = FromHot(layout::kNameField);
    DrawInset(cr, {box.x, field.y, field.Right() - box.x, field.h});

    DrawInset(cr, box);
    cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.w - 1, box.h - 1);
    SetColor(cr, color::kKhaki);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle send = NoteStyle();
    send.bold = true;
    send.fill = send.fillBottom = color::kSand;
    DrawTextMid(cr, "ОТПРАВИТЬ РЕЗУЛЬТАТ", 216, box.Cy(), send, Align::kLeft);

    TextStyle hint = NoteStyle();
    hint.size = 15;
    DrawTextMid(cr, "Enter — готово", panel.Right() - 30, 438, hint, Align::kRight);
    items.push_back(KeyedItem("Enter_Name", c.canvas));
}

GraphicItem SendMark() {
    const layout::Placement& at = layout::kMarkEnterNameSend;
    ScreenCanvas c(at.X, at.Y, 56, 36);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 170, 398);
    cairo_line_to(cr, 179, 408);
    cairo_line_to(cr, 202, 381);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 9);
    SetColor(cr, color::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    SetColor(cr, color::kAmber);
    cairo_stroke(cr);
    return KeyedItem(std::string(at.picture), c.canvas);
}

// Pause sign, centred over the frozen battlefield; its hint names the key,
// or the page's pause control in a game played by touch.
GraphicItem PauseSign(std::string_view name, const char* hintText) {
    Canvas c(380, 140);
    cairo_t* cr = c.cr();
    const Box b{0, 0, 380, 140};
    DrawPlate(cr, b, PlateLook::kNormal, 16);
    DrawHazardStripes(cr, {16, 8, 348, 10}, 10);
    DrawHazardStripes(cr, {16, 122, 348, 10}, 10);
    TextStyle t = QuestionStyle();
    t.size = 72;
    t.outlineWidth = 3.5;
    DrawTextMid(cr, "ПАУЗА", b.Cx(), 62, t);
    TextStyle hint = NoteStyle();
    hint.bold = true;
    hint.fill = hint.fillBottom = color::kSand;
    DrawTextMid(cr, hintText, b.Cx(), 106, hint);
    return KeyedItem(std::string(name), c);
}

}  // namespace

void AddDialogs(std::vector<GraphicItem>& items) {
    LeaveGameQuestion(items);
    ClearTableQuestion(items);
    NamePanel(items);
    items.push_back(SendMark());
    items.push_back(PauseSign(layout::kPauseSign, "P — продолжить бой"));
    items.push_back(PauseSign(layout::kPauseSignTouch, "«Пауза» — продолжить бой"));
}

}  // namespace grostan::gen::iface
