// A frame reaches the window only when it shows something new, when the
// window lost its picture, or after the refresh time.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/pixels/frame_output.h"

namespace grostan {
namespace {

TEST(UnchangedFrames, OnlyNewPicturesAndLostWindowsArePresented) {
    Surface menu(800, 600);
    menu.Fill(0x1234);
    Surface moved = menu;
    moved.FillRect({799, 599, 800, 600}, 0x4321);  // one pixel in the far corner
    const uint64_t t0 = 5000;

    const struct {
        const char* what;
        const Surface* frame;
        uint64_t atMs;
        bool invalidateFirst;
        bool presented;
    } steps[] = {
        {"the first frame", &menu, t0, false, true},
        {"the same picture next tick", &menu, t0 + 30, false, false},
        {"and the tick after", &menu, t0 + 60, false, false},
        {"one pixel changed", &moved, t0 + 90, false, true},
        {"back to the menu", &menu, t0 + 120, false, true},
        {"the window was covered and shown again", &menu, t0 + 150, true, true},
        {"still after that", &menu, t0 + 180, false, false},
        {"just before the refresh time", &menu, t0 + 120 + UnchangedFrames::kRefreshMs + 29, false, false},
        {"a second after the last present", &menu, t0 + 150 + UnchangedFrames::kRefreshMs, false, true},
    };
    UnchangedFrames filter;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.invalidateFirst) filter.Invalidate();
        EXPECT_EQ(filter.MustPresent(*s.frame, s.atMs), s.presented);
    }
}

// Each 16-bit colour and what it widens to: its top bits repeated into its
// low bits, so black stays black and white white.
const struct {
    uint16_t rgb565;
    uint32_t xrgb;
} kWidened[] = {
    {0x0000, 0xFF000000}, {0xFFFF, 0xFFFFFFFF}, {0xF800, 0xFFFF0000}, {0x07E0, 0xFF00FF00},
    {0x001F, 0xFF0000FF}, {0xF81F, 0xFFFF00FF}, {0x0821, 0xFF080408}, {0x8410, 0xFF848284},
};
constexpr int kRows = static_cast<int>(std::size(kWidened));

// Three pixels of each colour, a row a colour.
Surface ColourRows() {
    Surface frame(3, kRows);
    for (int y = 0; y < kRows; ++y) frame.FillRect({0, y, 3, y + 1}, kWidened[y].rgb565);
    return frame;
}

TEST(FrameOutput, ColoursWidenToTheWindowsPixels) {
    const Surface frame = ColourRows();
    // Rows wider than the frame, as a texture's may be; the padding stays untouched.
    std::vector<uint32_t> out(kRows * 5, 0x12345678);
    ToXrgb8888(frame, out.data(), 5 * 4);
    for (int y = 0; y < kRows; ++y) {
        SCOPED_TRACE(y);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(out[static_cast<size_t>(y) * 5 + x], kWidened[y].xrgb);
        EXPECT_EQ(out[static_cast<size_t>(y) * 5 + 3], 0x12345678u);
    }
}

// A canvas takes the same colours as bytes red, green, blue, alpha, rows
// without a gap; nothing is written past the frame.
TEST(FrameOutput, ColoursWidenToTheCanvasBytes) {
    const Surface frame = ColourRows();
    std::vector<uint8_t> out(3 * kRows * 4 + 4, 0xAB);
    ToRgbaBytes(frame, out.data());
    for (int y = 0; y < kRows; ++y) {
        SCOPED_TRACE(y);
        const uint32_t c = kWidened[y].xrgb;
        const uint8_t rgba[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                                 0xFF};
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(out[(static_cast<size_t>(y) * 3 + x) * 4 + k], rgba[k]) << x << "," << k;
    }
    for (size_t k = out.size() - 4; k < out.size(); ++k) EXPECT_EQ(out[k], 0xAB);
}

}  // namespace
}  // namespace grostan
