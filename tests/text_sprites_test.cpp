// Counters and bitmap text: one picture sprite per character, laid out by
// the frame widths of the pictures (made unequal here so every advance shows).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_names.h"
#include "game/sprites.h"
#include "game/text_sprites.h"
#include "test_support.h"

namespace grostan {
namespace {

using test::SolidPicture;

// Widths that differ per digit, so a layout that uses the wrong picture's width shows.
int CifraW(int d) { return 10 + d; }
// Each picture family gets its own width range: cifra 10–19, Health_ 20–29 and doubled digits
// 30–39. No two families share a width, so a layout that reads the wrong picture shows a different
// position.
int HealthW(int d) { return 20 + d; }
int GlyphW(int d) { return 30 + d; }  // doubled digits "Bukva_dd"
// kLetterW and kLetterH are the size of every letter picture whose byte is 192 or above.
constexpr int kLetterW = 12, kLetterH = 24, kLevelW = 40, kPercentW = 15;

// A live sprite's picture name and corner. The defaulted == compares the doubles exactly, so every
// expected position is computed with the same arithmetic the game is expected to use.
struct Placed {
    std::string picture;
    double x, y;
    bool operator==(const Placed&) const = default;
};
// Lets gtest print a Placed in its failure messages instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << p.picture << " @" << p.x << "," << p.y; }

class TextSprites : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<GraphicItem> pictures;
        for (const auto& name : assets::RequiredPictureNames()) {
            int w = 8, h = 8;
            for (int d = 0; d <= 9; ++d) {
                const char c = static_cast<char>('0' + d);
                if (name == std::string("cifra") + c) w = CifraW(d);
                if (name == std::string("Health_") + c) w = HealthW(d);
                if (name == assets::DoubledDigitPicture(c)) w = GlyphW(d);
            }
            // A size of 7 is "Bukva_" plus one byte, and rfind(..., 0) == 0 tests for the prefix.
            if (name.size() == 7 && name.rfind("Bukva_", 0) == 0 && static_cast<unsigned char>(name[6]) >= 192) {
                w = kLetterW;
                h = kLetterH;
            }
            if (name == "level") w = kLevelW;
            if (name == "Health_percent") w = kPercentW;
            if (name.rfind("Lifes_", 0) == 0) w = 31;
            if (name == "cifra_prefix") w = 5;
            pictures.push_back(SolidPicture(name, w, h, 0x1234));
        }
        form.SpriteEngine.Clear();  // nothing may point into the collection being replaced
        form.ImageList.Assign(std::move(pictures));
    }

    template <class T>
    std::vector<Placed> All() {
        std::vector<Placed> out;
        for (int i = 0; i < form.SpriteEngine.ChildCount(); ++i) {
            auto* s = dynamic_cast<T*>(form.SpriteEngine.Child(i));
            if (s && !s->IsDead) out.push_back({s->Image->Name(), s->X, s->Y});
        }
        return out;
    }

    test::HeadlessGame game;
    TMainForm& form = game.form;
};

TEST_F(TextSprites, SplitDigitsGivesTheDecimalDigitsMostSignificantFirst) {
    const std::vector<std::pair<int, std::vector<int>>> cases{
        {0, {0}}, {7, {7}}, {10, {1, 0}}, {1000, {1, 0, 0, 0}}, {2600, {2, 6, 0, 0}},
        {2147483647, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}}};
    for (const auto& [n, expected] : cases) {
        // The vector is prefilled with twelve 9s, so the test shows that SplitDigits replaces its
        // contents. The results run from one digit for 0 to ten digits for 2147483647.
        std::vector<int> digits{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        TMainForm::SplitDigits(n, digits);
        EXPECT_EQ(digits, expected) << n;
    }
}

TEST_F(TextSprites, LevelClockShowsTwoMinuteDigitsEndingAt90AndSecondsFrom110) {
    struct Case {
        int time;
        int digits[4];  // tens and units of minutes, tens and units of seconds
    };
    // 754 seconds are 12 minutes and 34 seconds. The "1" sits at 90 - 11 - 12 = 67 and the "2" at
    // 78, so the minutes end at 90. The "3" sits at 110 and the "4" at 110 + 13 = 123.
    for (const Case c : {Case{59, {0, 0, 5, 9}}, Case{61, {0, 1, 0, 1}}, Case{754, {1, 2, 3, 4}}}) {
        form.Play.LevelTimeLeft = c.time;
        form.ShowTime();
        const auto& d = c.digits;
        const std::vector<Placed> expected{
            {"cifra" + std::to_string(d[0]), 90.0 - CifraW(d[0]) - CifraW(d[1]), 8},
            {"cifra" + std::to_string(d[1]), 90.0 - CifraW(d[1]), 8},
            {"cifra" + std::to_string(d[2]), 110, 8},
            {"cifra" + std::to_string(d[3]), 110.0 + CifraW(d[2]), 8}};
        EXPECT_EQ(All<Cifra>(), expected) << c.time;
        // Drops the sprites killed by this pass from the engine before the next case.
        form.SpriteEngine.SweepDead();
    }
    // Score digits are Cifra sprites too, so the final empty list shows that ShowTime killed them
    // even though it drew no clock.
    form.FScore = 5;
    form.ShowScore(399, 12, "cifra");
    form.Play.LevelTimeLeft = -1;
    form.ShowTime();
    EXPECT_TRUE(All<Cifra>().empty()) << "no clock below zero, and last frame's score digits are gone";
}

TEST_F(TextSprites, LivesShowOnePictureCentredOn43ForOneToThree) {
    for (const int lives : {0, 1, 2, 3, 4}) {
        form.FLives = lives;
        form.ShowLives();
        // For one to three lives, the 31-wide picture is centred on 43: x = 43 - 15.5 = 27.5, at y
        // 538. Zero and four lives show nothing.
        const auto shown = All<Cifra_Lifes>();
        if (lives >= 1 && lives <= 3)
            EXPECT_EQ(shown, (std::vector<Placed>{{"Lifes_" + std::to_string(lives), 43 - 31 / 2.0, 538}}));
        else
            EXPECT_TRUE(shown.empty()) << lives;
    }
}

TEST_F(TextSprites, HealthShowsItsDigitsThenThePercentSignFrom90) {
    struct Case {
        int health;
        std::vector<std::string> pictures;
    };
    // 45 places Health_4 at 90, Health_5 at 114 and the percent sign at 139.
    const std::vector<Case> cases{{7, {"Health_7", "Health_percent"}},
                                  {45, {"Health_4", "Health_5", "Health_percent"}},
                                  {100, {"Health_1", "Health_0", "Health_0", "Health_percent"}},
                                  {0, {"Health_0", "Health_percent"}},     // never in play: no "100"
                                  {-5, {"Health_0", "Health_percent"}}};   // nor a missing picture
    for (const auto& c : cases) {
        form.FHealth = c.health;
        form.ShowHealth();
        std::vector<Placed> expected;
        double x = 90;
        for (const auto& p : c.pictures) {
            expected.push_back({p, x, 550});
            // The digit comes from the last character of the picture's name.
            x += p == "Health_percent" ? kPercentW : HealthW(p.back() - '0');
        }
        EXPECT_EQ(All<Cifra_Health>(), expected) << c.health;
    }
}

TEST_F(TextSprites, LevelCaptionAndNumberAreCentredOn700) {
    form.FLevel = 12;
    form.ShowLevel();
    // The caption is 40 wide, then a gap of 10, then the digits of 12 at 11 and 12 wide, for 73 in
    // all. x0 is therefore 700 - 36.5 = 663.5.
    const double total = kLevelW + 10 + CifraW(1) + CifraW(2);
    const double x0 = 700 - total / 2;
    EXPECT_EQ(All<Level>(), (std::vector<Placed>{{"level", x0, 12}}));
    EXPECT_EQ(All<Cifra>(), (std::vector<Placed>{{"cifra1", x0 + kLevelW + 10, 6},
                                                 {"cifra2", x0 + kLevelW + 10 + CifraW(1), 6}}));
    // A second call kills the first caption before making its own, so only one caption stays
    // alive.
    form.ShowLevel();
    EXPECT_EQ(All<Level>().size(), 1u) << "the caption of the previous frame is killed";
}

TEST_F(TextSprites, ScoreIsCentredWithTheGivenDigitPictures) {
    form.FScore = 0;
    form.ShowScore(399, 12, "cifra");
    EXPECT_EQ(All<Cifra>(), (std::vector<Placed>{{"cifra0", 399 - CifraW(0) / 2.0, 12}}));
    form.SpriteEngine.Clear();
    form.FScore = 2600;
    form.ShowScore(400, 197, "Health_");
    // The widths are 22 + 26 + 20 + 20 = 88, so the digits start at 400 - 44 = 356 and advance by
    // each one's own width.
    const double total = HealthW(2) + HealthW(6) + 2 * HealthW(0);
    double x = 400 - total / 2;
    std::vector<Placed> expected;
    for (const int d : {2, 6, 0, 0}) {
        expected.push_back({"Health_" + std::to_string(d), x, 197});
        x += HealthW(d);
    }
    EXPECT_EQ(All<Cifra>(), expected);
}

TEST_F(TextSprites, WriteTextSkipsWhatHasNoPictureAndDoublesDigits) {
    // "Гростан 42": seven letters, a space and two digits; then Latin, punctuation, Ё and ё.
    form.WriteText("\xC3\xF0\xEE\xF1\xF2\xE0\xED 42 Ab,.\xA8\xB8", 1.5, 100, 50);
    const auto written = All<Bukva>();
    // Only nine sprites appear: the seven letters and the two digits. Letters advance by 12 / 1.5
    // = 8, so the "4" starts at 100 + 56 = 156 and the "2" starts 34 / 1.5 further on.
    ASSERT_EQ(written.size(), 9u);
    const double letters = 100 + 7 * kLetterW / 1.5;
    EXPECT_EQ(written[0], (Placed{"Bukva_\xC3", 100, 50}));
    EXPECT_EQ(written[6], (Placed{"Bukva_\xED", 100 + 6 * kLetterW / 1.5, 50}));
    EXPECT_EQ(written[7], (Placed{"Bukva_44", letters, 50})) << "no gap for the space";
    EXPECT_EQ(written[8], (Placed{"Bukva_22", letters + GlyphW(4) / 1.5, 50}));
    // SetUp cleared the engine, so every child is one of WriteText's sprites, and each must carry
    // the scale and Z 800.
    for (int i = 0; i < form.SpriteEngine.ChildCount(); ++i) {
        auto* b = dynamic_cast<Bukva*>(form.SpriteEngine.Child(i));
        EXPECT_DOUBLE_EQ(b->FScale, 1.5);
        EXPECT_EQ(b->Z(), 800);
    }
}

// While GamegoEdit is checked, WriteText adds a "Bukva_prefix" cursor after the text, 10 above the
// letter height. With empty text, the cursor sits at (390, 424). At scale 2 after "7" (37 / 2) and
// a letter (12 / 2), the cursor sits at x 34.5, y 34.
TEST_F(TextSprites, WriteTextPutsTheCursorAfterTheTextWhileEditing) {
    form.GamegoEdit.Checked = true;
    form.WriteText("", 1, 390, 410);
    EXPECT_EQ(All<Bukva>(), (std::vector<Placed>{{"Bukva_prefix", 390, 410 + kLetterH - 10}}));
    form.SpriteEngine.Clear();
    form.WriteText("7\xFF", 2, 10, 20);  // "7я"
    EXPECT_EQ(All<Bukva>(), (std::vector<Placed>{{"Bukva_77", 10, 20},
                                                 {"Bukva_\xFF", 10 + GlyphW(7) / 2.0, 20},
                                                 {"Bukva_prefix", 10 + GlyphW(7) / 2.0 + kLetterW / 2.0,
                                                  20 + kLetterH - 10}}));
    form.SpriteEngine.Clear();
    form.GamegoEdit.Checked = false;
    form.WriteText("", 1, 390, 410);
    EXPECT_TRUE(All<Bukva>().empty());
}

TEST_F(TextSprites, ScaledCharactersRoundTheirCornerAndShrinkByTheScale) {
    // A "Bukva_44" 34 x 8 at scale 1.5 from (10.5, 3.5): corner (10, 4), size round(22.67) x round(5.33).
    auto* glyph = NewSprite<Bukva>(&form.SpriteEngine, "44", 1.5, 10.5, 3.5);
    // Width stays the picture's own 34. The scale changes only the drawn size.
    EXPECT_EQ(glyph->Width, GlyphW(4));
    Surface& surface = form.DXDraw.GetSurface();
    surface.Fill(0);
    form.SpriteEngine.DrawAll();
    // The drawn block covers columns 10 to 32 (23 wide) and rows 4 to 8 (5 high). The pixels just
    // outside each edge stay black.
    EXPECT_EQ(surface.PixelAt(10, 4), 0x1234);
    EXPECT_EQ(surface.PixelAt(32, 8), 0x1234);
    EXPECT_EQ(surface.PixelAt(9, 4), 0);
    EXPECT_EQ(surface.PixelAt(33, 4), 0);
    EXPECT_EQ(surface.PixelAt(10, 3), 0);
    EXPECT_EQ(surface.PixelAt(10, 9), 0);
}

}  // namespace
}  // namespace grostan
