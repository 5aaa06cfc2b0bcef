// How the game behaves on a desktop: the screensaver waits only while a level
// runs, and the icon the window and the desktop menu show.

#include <gtest/gtest.h>

#include <functional>

#include "assets/window_icon.h"
#include "test_support.h"

namespace grostan {
namespace {

HostEvent Event(HostEvent::Type type) {
    HostEvent e;
    e.type = type;
    return e;
}

TEST(ScreenSaver, HeldOffOnlyWhileALevelRuns) {
    test::HeadlessGame g;
    const auto heldAfterAWhile = [&g] {
        g.Run(100);
        return g.host.screenSaverHeldOff;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool held;
    };
    const Step steps[] = {
        {"splash screen", [] {}, false},
        {"the level's intro", [&] { g.form.SetScreen(gsGame); }, true},
        {"the level runs", [&] {
             g.Run(10000);
             EXPECT_FALSE(g.form.Play.LevelIntro);
         }, true},
        {"paused", [&] { g.form.GamePauseClick(); }, false},
        {"pause lifted", [&] { g.form.GamePauseClick(); }, true},
        {"leave-game question", [&] { g.form.GameMainExitClick(); }, false},
        {"question answered no", [&] { g.form.GameMainExitClick(); }, true},
        {"window deactivated", [&] { g.Send(Event(HostEvent::Type::Deactivate)); }, false},
        {"window activated", [&] { g.Send(Event(HostEvent::Type::Activate)); }, true},
        {"back on the main menu", [&] { g.form.SetScreen(gsMainMenu); }, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(heldAfterAWhile(), step.held) << step.what;
    }
}

// The icon at the sizes the desktop asks for: a round gunsight, transparent
// outside its disc, red in the middle and on the ring, the dark cross between.
// The smallest sizes blend neighbouring parts, so only the dot is checked there.
TEST(WindowIcon, SameDesignAtEverySize) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::vector<uint32_t> px = IconPixels(size);
        ASSERT_EQ(px.size(), static_cast<size_t>(size) * size);
        // The pixel around a point of the 32 x 32 design grid.
        const auto at = [&](double x, double y) {
            return px[static_cast<size_t>(y * size / 32) * size + static_cast<size_t>(x * size / 32)];
        };
        const auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
        const auto reddish = [&](uint32_t p) { return channel(p, 16) > channel(p, 8) + 0x40; };
        EXPECT_EQ(at(0, 0) >> 24, 0u) << "corner";
        EXPECT_EQ(at(31.9, 31.9) >> 24, 0u) << "corner";
        EXPECT_TRUE(reddish(at(16, 16))) << std::hex << at(16, 16);
        if (size < 32) continue;
        EXPECT_EQ(at(16.3, 16.3), 0xFFD02020u) << "dot";
        EXPECT_EQ(at(16 + 11, 16.3), 0xFFD02020u) << "ring";
        EXPECT_EQ(at(16.3, 16 + 6), 0xFF202020u) << "cross";
        EXPECT_EQ(at(16 + 4, 16 + 5.5), 0xE6F2EBDDu) << "pale disc";
    }
}

}  // namespace
}  // namespace grostan
