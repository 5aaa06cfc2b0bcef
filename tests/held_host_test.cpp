// The web page's host: a blocking wait of the game becomes a hold, and the
// loop that cannot block takes only the steps that are due.

#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/headless/headless_host.h"
#include "run/web/held_host.h"

namespace grostan {
namespace {

TEST(HeldHost, AWaitMovesTheClockAtOnceAndHoldsUntilTheRealTimeHasCaughtUp) {
    HeadlessHost real(1000);
    HeldHost held(real);
    held.Delay(200);
    // What follows the wait sees the time a desktop would see after it...
    EXPECT_EQ(held.NowMs(), 1200u);
    EXPECT_TRUE(held.Holding());
    // ...without anything having waited.
    EXPECT_EQ(real.NowMs(), 1000u);
    real.Delay(150);
    EXPECT_TRUE(held.Holding());
    EXPECT_EQ(held.NowMs(), 1200u);
    real.Delay(50);
    EXPECT_FALSE(held.Holding());
    real.Delay(10);
    EXPECT_EQ(held.NowMs(), 1210u);
}

TEST(HeldHost, TheLoopTakesTheDueStepsAndReturnsInsteadOfWaiting) {
    HeadlessHost real(1000);
    HeldHost held(real);
    TApplication app(held);
    int frames = 0;
    app.FrameTimer().Interval = 30;
    app.FrameTimer().Enabled = true;
    app.FrameTimer().LastTick = 1000;
    app.FrameTimer().OnTimer = [&](int) { ++frames; };
    EXPECT_FALSE(app.StepIfDue());  // nothing due: no wait, the clock stands
    EXPECT_EQ(real.NowMs(), 1000u);
    real.Delay(30);
    EXPECT_TRUE(app.StepIfDue());
    EXPECT_FALSE(app.StepIfDue());
    EXPECT_EQ(frames, 1);
    // A wait in a frame: the page's loop takes no step until it is over.
    held.Delay(200);
    real.Delay(30);
    EXPECT_TRUE(held.Holding());
    real.Delay(170);
    EXPECT_FALSE(held.Holding());
    EXPECT_TRUE(app.StepIfDue());
    EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace grostan
