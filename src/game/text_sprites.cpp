// Counters of the game screen and the bitmap text writer.

#include "game/text_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/asset_names.h"
#include "assets/layout.h"
#include "game/main_form.h"
#include "game/sprites.h"

namespace grostan {

namespace {

// Every character sprite made here is put at this one depth by Place.
constexpr int kTextZ = 800;

// Frame width of a named picture.
int PictureWidth(const std::string& name) { return MainForm->ImageList.FindPicture(name).PatternWidth(); }

// Appends the single character '0' + digit, so digit is expected in 0..9: ("cifra", 7) gives
// "cifra7".
std::string DigitName(const std::string& prefix, int digit) { return prefix + static_cast<char>('0' + digit); }

// Scaled characters round their corner and their scaled size (halves to even).
void DrawScaled(const TImageSprite& sprite, double scale) {
    // Halves round to even: X 10.5 gives 10, X 11.5 gives 12.
    const int left = RoundHalfEven(sprite.X), top = RoundHalfEven(sprite.Y);
    // Dividing by the scale shrinks for scales above 1: a 30 px wide picture at scale 2 is drawn
    // 15 px wide.
    const TRect rect{left, top, left + RoundHalfEven(sprite.Width / scale), top + RoundHalfEven(sprite.Height / scale)};
    sprite.Image->StretchPattern(sprite.Engine->GetSurface(), rect, Trunc(sprite.AnimFrame));
}

// SetPicture runs first because it sizes the sprite to its pattern; callers that centre on a spot
// read Width only after Place has returned.
void Place(TImageSprite& sprite, const std::string& picture, double x, double y) {
    SetPicture(sprite, picture);
    sprite.X = x;
    sprite.Y = y;
    sprite.SetZ(kTextZ);
}

}  // namespace

Cifra::Cifra(TSprite* parent, const std::string& name, double scale, double x, double y)
    : TImageSprite(parent), FScale(scale) {
    Place(*this, name, x, y);
}

void Cifra::DrawSelf() { DrawScaled(*this, FScale); }

Bukva::Bukva(TSprite* parent, const std::string& text, double scale, double x, double y)
    : TImageSprite(parent), FScale(scale) {
    Place(*this, "Bukva_" + text, x, y);
}

void Bukva::DrawSelf() { DrawScaled(*this, FScale); }

Cifra_Lifes::Cifra_Lifes(TSprite* parent, const std::string& text) : TImageSprite(parent) {
    Place(*this, "Lifes_" + text, 0, layout::kLivesY);
    // Uses the Width that Place set: a 40 px picture on a centre of 100 gets X 80.
    X = layout::kLivesCenterX - Width / 2.0;
}

Cifra_Health::Cifra_Health(TSprite* parent, const std::string& text, double x, double y) : TImageSprite(parent) {
    Place(*this, "Health_" + text, x, y);
}

Cifra_prefix::Cifra_prefix(TSprite* parent) : TImageSprite(parent) {
    Place(*this, "cifra_prefix", 0, layout::kClockSeparatorY);
    X = layout::kClockSeparatorCenterX - Width / 2.0;
}

Level::Level(TSprite* parent, double x, double y) : TImageSprite(parent) { Place(*this, "level", x, y); }

// Tracing 305: the loop stops when 305 / 1000 is 0, with n = 3; p goes back to 100, and the digits
// come out as 3, 0 and 5, most significant first.
void TMainForm::SplitDigits(int N, std::vector<int>& Digits) {
    // There are digit pictures only: a negative number (a hand-edited
    // settings file) shows as 0 rather than asking for a picture that does not exist.
    N = std::max(N, 0);
    // 64-bit powers: counting the digits of a ten-digit score reaches 10^10.
    const auto power = [](double p) { return static_cast<int64_t>(std::nearbyint(p)); };
    // n starts at 1, so 0 still yields the single digit 0.
    int n = 1;
    double p = 10;
    while (N / power(p) != 0) {
        ++n;
        p *= 10;
    }
    // The loop leaves p one power above the leading digit; dividing by 10 brings it back to that
    // digit's place.
    p /= 10;
    Digits.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        Digits[static_cast<size_t>(i)] = static_cast<int>(N / power(p));
        N -= static_cast<int>(power(p) * Digits[static_cast<size_t>(i)]);
        p /= 10;
    }
}

void TMainForm::ShowTime() {
    // Removes every Cifra, and that includes the level and score digits that ShowLevel and
    // ShowScore make with the same class.
    KillAllOf<Cifra>(SpriteEngine);
    // A negative time left clears the clock and draws nothing.
    if (Play.LevelTimeLeft < 0) return;
    // Two minute digits: from 100 minutes on the tens wrap rather than ask for a missing picture.
    const int m = Play.LevelTimeLeft / 60 % 100, s = Play.LevelTimeLeft % 60;
    const auto width = [](int d) { return PictureWidth(DigitName("cifra", d)); };
    const int right = layout::kClockMinutesRight, left = layout::kClockSecondsLeft, y = layout::kClockY;
    // Minutes are right-aligned to kClockMinutesRight by subtracting both digit widths; seconds
    // start at kClockSecondsLeft and run rightward.
    NewSprite<Cifra>(&SpriteEngine, DigitName("cifra", m / 10), 1.0, right - width(m / 10) - width(m % 10), y);
    NewSprite<Cifra>(&SpriteEngine, DigitName("cifra", m % 10), 1.0, right - width(m % 10), y);
    NewSprite<Cifra>(&SpriteEngine, DigitName("cifra", s / 10), 1.0, left, y);
    NewSprite<Cifra>(&SpriteEngine, DigitName("cifra", s % 10), 1.0, left + width(s / 10), y);
}

void TMainForm::ShowLives() {
    KillAllOf<Cifra_Lifes>(SpriteEngine);
    // Only 1 to 3 get a picture; 0 or a count above 3 leaves the lives spot empty.
    if (FLives >= 1 && FLives <= 3) NewSprite<Cifra_Lifes>(&SpriteEngine, std::to_string(FLives));
}

void TMainForm::ShowHealth() {
    KillAllOf<Cifra_Health>(SpriteEngine);
    const double x = layout::kHealthX, y = layout::kHealthY;
    double w = 0;
    // Lays the pictures left to right from x, moving on by each picture's own width.
    const auto put = [&](const std::string& text) {
        NewSprite<Cifra_Health>(&SpriteEngine, text, x + w, y);
        w += PictureWidth("Health_" + text);
    };
    // Health in play is 1..100; anything outside is shown clamped instead of
    // asking for a digit picture that does not exist.
    const int health = std::clamp(FHealth, 0, 100);
    // 57 gives "5" and "7"; 7 gives "7" alone, with no leading zero; 100 and 0 take the branches
    // below; the percent sign always follows.
    if (health % 100 != 0) {
        const int t = health / 10, u = health % 10;
        if (t != 0) put(std::to_string(t));
        put(std::to_string(u));
    } else if (health == 100) {
        for (const char* d : {"1", "0", "0"}) put(d);
    } else {
        put("0");
    }
    put("percent");
}

// Centres the caption, the gap and the digits together: a 60 px caption, a 10 px gap and two 20 px
// digits make 110, so x0 = kLevelCenterX - 55.
void TMainForm::ShowLevel() {
    KillAllOf<Level>(SpriteEngine);
    std::vector<int> digits;
    SplitDigits(FLevel, digits);
    const int captionWidth = PictureWidth("level");
    double total = captionWidth + layout::kLevelGap;
    for (const int d : digits) total += PictureWidth(DigitName("cifra", d));
    const double x0 = layout::kLevelCenterX - total / 2;
    NewSprite<Level>(&SpriteEngine, x0, layout::kLevelCaptionY);
    double x = x0 + captionWidth + layout::kLevelGap;
    for (const int d : digits) {
        NewSprite<Cifra>(&SpriteEngine, DigitName("cifra", d), 1.0, x, layout::kLevelDigitsY);
        x += PictureWidth(DigitName("cifra", d));
    }
}

// Centres the score's digits on CenterX using the widths of the Prefix pictures; it removes no
// earlier sprites first.
void TMainForm::ShowScore(int CenterX, int Y, const std::string& Prefix) {
    std::vector<int> digits;
    SplitDigits(FScore, digits);
    double total = 0;
    for (const int d : digits) total += PictureWidth(DigitName(Prefix, d));
    double x = CenterX - total / 2;
    for (const int d : digits) {
        NewSprite<Cifra>(&SpriteEngine, DigitName(Prefix, d), 1.0, x, Y);
        x += PictureWidth(DigitName(Prefix, d));
    }
}

void TMainForm::WriteText(const std::string& Text, double Scale, double X, double Y) {
    // Latin letters are only written when the name alphabet allows them.
    const bool latin = NameLetters() == NameAlphabet::kRussianAndLatin;
    double x = X;
    for (const char ch : Text) {
        const auto c = static_cast<unsigned char>(ch);
        std::string glyph;
        if (c >= '0' && c <= '9')
            glyph = std::string(2, ch);  // digits have doubled names ("Bukva_77")
        else if (c >= 192 || (latin && c >= 'a' && c <= 'z'))
            glyph = std::string(1, ch);  // А..я, and a..z in English; the rest is skipped without advancing
        else
            continue;
        NewSprite<Bukva>(&SpriteEngine, glyph, Scale, x, Y);
        // The advance is divided by Scale, matching the shrunken width that DrawScaled draws.
        x += PictureWidth("Bukva_" + glyph) / Scale;
    }
    // When GamegoEdit is checked, the "prefix" picture is put after the last written character,
    // lowered by a letter's height minus 10.
    if (GamegoEdit.Checked) {
        const int letterHeight = ImageList.FindPicture(assets::LetterPicture(0xF4)).PatternHeight();  // "ф"
        NewSprite<Bukva>(&SpriteEngine, "prefix", Scale, x, Y + letterHeight - 10);
    }
}

}  // namespace grostan
