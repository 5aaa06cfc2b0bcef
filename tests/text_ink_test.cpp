// Text from a host's font engine reaches the 16-bit surface as coverage: the
// ink mixes in as much as each pixel is covered, the same for the desktop's
// glyphs (alpha inside 32-bit pixels) and the page's canvas (one byte a pixel).

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/pixels/text_ink.h"

namespace grostan {
namespace {

constexpr uint16_t kGround = 0x0000;
constexpr uint32_t kWhite = 0x00FFFFFF;

std::vector<uint16_t> Pixels(const Surface& s) { return {s.Pixels(), s.Pixels() + s.Width() * s.Height()}; }

TEST(TextInk, InkMixesInAsMuchAsEachPixelIsCovered) {
    // 2 x 2 of coverage placed at (1, 1) on a 4 x 3 black surface.
    const uint8_t coverage[] = {0, 255, 128, 64};
    // The same coverage as the alpha byte of 32-bit pixels, as SDL_ttf's glyphs hold it.
    std::vector<uint8_t> argb(2 * 2 * 4, 0x5A);
    for (int i = 0; i < 4; ++i) argb[static_cast<size_t>(i) * 4 + 3] = coverage[i];

    const struct {
        const char* what;
        InkCoverage coverage;
    } layouts[] = {
        {"one byte a pixel", {coverage, 2, 2, 2, 1}},
        {"alpha inside 32-bit pixels", {argb.data() + 3, 2, 2, 8, 4}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        Surface s(4, 3);
        s.Fill(kGround);
        BlendInk(s, 1, 1, layout.coverage, kWhite);
        const std::vector<uint16_t> want = {
            kGround, kGround, kGround, kGround,
            kGround, kGround, 0xFFFF,  kGround,  // none, all
            kGround, 0x8410,  0x4208,  kGround,  // half (128 of 255), a quarter (64)
        };
        EXPECT_EQ(Pixels(s), want);
    }
}

TEST(TextInk, TheGamesColourOrderIsBlueGreenRed) {
    const uint8_t full = 255;
    const struct {
        uint32_t color;
        uint16_t pixel;
    } inks[] = {{0x000000FF, 0xF800}, {0x0000FF00, 0x07E0}, {0x00FF0000, 0x001F}};
    for (const auto& ink : inks) {
        Surface s(1, 1);
        s.Fill(kGround);
        BlendInk(s, 0, 0, {&full, 1, 1, 1, 1}, ink.color);
        EXPECT_EQ(s.Pixels()[0], ink.pixel) << std::hex << ink.color;
    }
}

// Text partly or wholly off the surface draws only what overlaps it, even at
// the ends of the int range (a promo file may place its countdown anywhere).
TEST(TextInk, OnlyWhatOverlapsTheSurfaceIsDrawn) {
    const std::vector<uint8_t> full(3 * 3, 255);
    const InkCoverage coverage{full.data(), 3, 3, 3, 1};
    const struct {
        int x, y;
        int drawn;
    } places[] = {
        {-2, -2, 1}, {3, 2, 1}, {2, 1, 4}, {-3, 0, 0}, {4, 0, 0}, {0, 3, 0},
        {INT_MAX - 1, 0, 0}, {0, INT_MAX, 0}, {INT_MIN, INT_MIN, 0},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
        Surface s(4, 3);
        s.Fill(kGround);
        BlendInk(s, place.x, place.y, coverage, kWhite);
        int drawn = 0;
        for (const uint16_t p : Pixels(s)) drawn += p == 0xFFFF;
        EXPECT_EQ(drawn, place.drawn);
    }
}

}  // namespace
}  // namespace grostan
