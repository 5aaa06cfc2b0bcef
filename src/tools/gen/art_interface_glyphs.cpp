// Character pictures: the game screen's counters and the letters of the
// bitmap text. Every set shares one height and baseline, because the game
// places characters by their top edge, side by side with no spacing.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art_interface_parts.h"
#include "art_interface_style.h"
#include "assets/asset_names.h"
#include "words.h"

namespace grostan::gen::iface {

namespace {

// The characters of UTF-8 text, each as its own UTF-8 text.
std::vector<std::string> Characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !out.empty())
            out.back() += c;
        else
            out.emplace_back(1, c);
    }
    return out;
}

// Where one character sits on its picture: the picture's width and the pen's X.
// Fixed-width sets (counters) centre the ink in `fixedWidth`, the others get a
// picture just wide enough for the ink and its outline.
struct CharacterBox {
    int width;
    double penX;
};

CharacterBox LayOutCharacter(const std::string& utf8, const TextStyle& s, int fixedWidth = 0) {
    Canvas probe(1, 1);
    const cairo_text_extents_t e = TextExtents(probe.cr(), utf8, s);
    // Three quarters of the outline on each side: outlined letters set edge to edge
    // would otherwise stand a full outline apart.
    const double pad = s.outlineWidth * 0.75;
    const int width = fixedWidth > 0 ? fixedWidth : static_cast<int>(std::ceil(e.width + 2 * pad));
    const double x = fixedWidth > 0 ? (width - e.width) / 2 - e.x_bearing : pad - e.x_bearing;
    return {width, std::round(x * 2) / 2};
}

GraphicItem CharacterItem(const std::string& name, const std::string& utf8, const TextStyle& s, int height,
                          double baseline, int fixedWidth = 0) {
    const CharacterBox box = LayOutCharacter(utf8, s, fixedWidth);
    Canvas c(box.width, height);
    DrawText(c.cr(), utf8, box.penX, baseline, s);
    return MakeItem(name, c.ToKeyed());
}

// The menus' letters: light sand on a dark outline, readable over panels and scenes.
constexpr int kLetterHeight = 31;
constexpr double kLetterBaseline = 23;

TextStyle LetterStyle() {
    TextStyle s;
    s.size = 23;
    s.condense = 0.94;
    s.fill = {1.0, 0.98, 0.90};
    s.fillBottom = {0.90, 0.84, 0.62};
    s.outlineWidth = 2;
    return s;
}

void AddLetters(std::vector<GraphicItem>& items) {
    const TextStyle s = LetterStyle();
    for (int code = 192; code <= 255; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
        items.push_back(CharacterItem(assets::LetterPicture(byte), utf8, s, kLetterHeight, kLetterBaseline));
    }
    for (char c = 'a'; c <= 'z'; ++c)
        items.push_back(CharacterItem(assets::LetterPicture(static_cast<unsigned char>(c)), std::string(1, c), s,
                                      kLetterHeight, kLetterBaseline));
    for (char d = '0'; d <= '9'; ++d)
        items.push_back(
            CharacterItem(assets::DoubledDigitPicture(d), std::string(1, d), s, kLetterHeight, kLetterBaseline));

    // The text cursor sits 10 pixels above the bottom of a letter: a bar just under the baseline.
    Canvas cursor(16, 9);
    cairo_rectangle(cursor.cr(), 1.5, 2.5, 13, 5);
    SetColor(cursor.cr(), s.outline);
    cairo_set_line_width(cursor.cr(), 3);
    cairo_stroke_preserve(cursor.cr());
    SetColor(cursor.cr(), color::kAmber);
    cairo_fill(cursor.cr());
    items.push_back(MakeItem(assets::kCursorPicture, cursor.ToKeyed()));
}

// The level intro's banner. The level number is written after it with the
// letter pictures, so the banner sets its word with those same letters, on
// their line: each letter drawn as its own picture would be, at the height
// the number is written (banner top 200, number top 210). Picture and number
// then read as one line, "УРОВЕНЬ 1". Chevrons lead in from the left, inside
// the letters' cap band. The banner stops at the first X >= 290 of its
// 20-pixel steps from -width: 190 wide it rests at 290 and ends where the
// number starts.
GraphicItem LevelBanner() {
    const TextStyle s = LetterStyle();
    const int width = layout::kLevelNumberX - 290, height = 64;
    const double top = layout::kLevelNumberY - layout::kLevelBannerY;
    const std::string word = Say("УРОВЕНЬ");
    Canvas probe(1, 1);
    const double space = TextExtents(probe.cr(), " ", s).x_advance;

    // Letters from the right: the last one ends a word space before the number.
    std::vector<std::pair<std::string, CharacterBox>> letters;
    double wordWidth = 0;
    for (const std::string& letter : Characters(word)) {
        letters.emplace_back(letter, LayOutCharacter(letter, s));
        wordWidth += letters.back().second.width;
    }
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    const double wordLeft = std::round(width - space - wordWidth);
    double x = wordLeft;
    for (const auto& [letter, box] : letters) {
        DrawText(cr, letter, x + box.penX, top + kLetterBaseline, s);
        x += box.width;
    }

    // Three chevrons pointing at the word, as tall as its capitals.
    const double capBottom = top + kLetterBaseline, capTop = capBottom + TextExtents(probe.cr(), word, s).y_bearing;
    const double mid = (capTop + capBottom) / 2, half = (capBottom - capTop) / 2 - 1;
    // Round joins keep the outline of the points inside the band as well.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 3; ++i) {
        const double tip = wordLeft - 9 - i * 17;
        cairo_move_to(cr, tip - 9, mid - half);
        cairo_line_to(cr, tip, mid);
        cairo_line_to(cr, tip - 9, mid + half);
        cairo_line_to(cr, tip - 15, mid + half);
        cairo_line_to(cr, tip - 6, mid);
        cairo_line_to(cr, tip - 15, mid - half);
        cairo_close_path(cr);
        SetColor(cr, s.outline);
        cairo_set_line_width(cr, s.outlineWidth * 2);
        cairo_stroke_preserve(cr);
        SetColor(cr, Mix(color::kAmber, color::kAmberLight, 0.3 * i));
        cairo_fill(cr);
    }
    return MakeItem("Word_Level_begin", c.ToKeyed());
}

// Game counters: warm yellow digits of one width, so the clock never jitters.
constexpr int kCifraHeight = 26;
constexpr double kCifraBaseline = 24;

TextStyle CifraStyle() {
    TextStyle s;
    s.size = 30;
    s.condense = 0.74;
    s.fill = {1.0, 0.97, 0.75};
    s.fillBottom = {1.0, 0.70, 0.18};
    s.outlineWidth = 2;
    return s;
}

void AddCounters(std::vector<GraphicItem>& items) {
    const TextStyle digits = CifraStyle();
    for (char d = '0'; d <= '9'; ++d)
        items.push_back(
            CharacterItem(std::string("cifra") + d, std::string(1, d), digits, kCifraHeight, kCifraBaseline, 19));

    // Clock colon: drawn from Y 3, its dots fall between the digits' top and baseline at Y 8.
    Canvas colon(10, 32);
    for (const double y : {13.0, 24.0}) {
        cairo_rectangle(colon.cr(), 2.5, y - 2.5, 5, 5);
        SetColor(colon.cr(), digits.outline);
        cairo_set_line_width(colon.cr(), 3);
        cairo_stroke_preserve(colon.cr());
        SetColor(colon.cr(), digits.fillBottom);
        cairo_fill(colon.cr());
    }
    items.push_back(MakeItem("cifra_prefix", colon.ToKeyed()));

    // The level caption stands at Y 12 beside digits at Y 6: both baselines meet at Y 30.
    TextStyle caption = digits;
    caption.size = 20;
    caption.condense = 0.84;
    caption.fill = color::kSand;
    caption.fillBottom = color::kKhaki;
    // The picture keeps the Russian word's size in every language: another
    // language's word ends where the Russian one does, beside the digits.
    Canvas probe(1, 1);
    const std::string russian = "УРОВЕНЬ";
    const std::string word = Say(russian);
    const cairo_text_extents_t e = [&] {
        const SpeakRussian measure;
        return TextExtents(probe.cr(), russian, caption);
    }();
    Canvas level(static_cast<int>(std::ceil(e.width + 5)), 21);
    const TextStyle fitted = Fit(probe.cr(), word, caption, e.width);
    const cairo_text_extents_t w = TextExtents(probe.cr(), word, fitted);
    DrawText(level.cr(), word, 2.5 + e.width - w.width - w.x_bearing, 18, fitted);
    items.push_back(MakeItem("level", level.ToKeyed()));

    // Health digits double as the name panel's score and the high-score numbers.
    TextStyle health = digits;
    health.size = 31;
    health.condense = 0.78;
    health.fill = {0.90, 1.0, 0.72};
    health.fillBottom = {0.45, 0.82, 0.22};
    for (char d = '0'; d <= '9'; ++d)
        items.push_back(CharacterItem(std::string("Health_") + d, std::string(1, d), health, 28, 25, 21));
    items.push_back(CharacterItem("Health_percent", "%", health, 28, 25));
}

// One army helmet with a red star, about 26 x 22.
void DrawHelmet(cairo_t* cr, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_new_path(cr);
    cairo_move_to(cr, 1.5, 17);
    cairo_curve_to(cr, 1.5, 5, 7, 1.5, 13, 1.5);
    cairo_curve_to(cr, 19, 1.5, 24.5, 5, 24.5, 17);
    cairo_line_to(cr, 25.5, 17);
    cairo_line_to(cr, 25.5, 20.5);
    cairo_line_to(cr, 0.5, 20.5);
    cairo_line_to(cr, 0.5, 17);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(9, 6, 1, 13, 11, 16);
    AddStop(g, 0, {0.70, 0.74, 0.45});
    AddStop(g, 0.6, color::kOlive);
    AddStop(g, 1, color::kOliveDark);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, color::kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 2, 16.5);
    cairo_line_to(cr, 24, 16.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Star.
    const double cx = 13, cy = 10.5, ro = 4.6, ri = 1.9;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? ro : ri;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColor(cr, {0.85, 0.16, 0.10});
    cairo_fill(cr);
    cairo_restore(cr);
}

void AddLives(std::vector<GraphicItem>& items) {
    for (int n = 1; n <= 3; ++n) {
        Canvas c(n * 26 + (n - 1) * 2, 22);
        for (int i = 0; i < n; ++i) DrawHelmet(c.cr(), i * 28, 0);
        items.push_back(MakeItem("Lifes_" + std::to_string(n), c.ToKeyed()));
    }
}

}  // namespace

void AddGlyphs(std::vector<GraphicItem>& items) {
    AddCounters(items);
    AddLives(items);
    AddLetters(items);
    items.push_back(LevelBanner());
}

}  // namespace grostan::gen::iface
