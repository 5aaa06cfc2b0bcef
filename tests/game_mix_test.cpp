// The game's own mix in a firefight, from the built collections: the short
// version of the benchmark's busy minute (scripted shooting at the busiest
// level, the mixer rendered offline in device-sized blocks).

#include <gtest/gtest.h>

#include "../bench/bench.h"
#include "platform/system/game_folders.h"
#include "test_support.h"

namespace grostan {
namespace {

// Reads the built data; anything the game writes goes to a temporary folder.
class BuiltData {
public:
    BuiltData() { SetDataFolder(GAME_DIR); }
    ~BuiltData() { SetDataFolder({}); }
    BuiltData(const BuiltData&) = delete;
    BuiltData& operator=(const BuiltData&) = delete;

private:
    test::GameFolder work_{false, false};
};

TEST(GameMix, AFirefightNeverClampsAndStaysUnderFullScale) {
    const BuiltData data;
    const MixFigures mix = MeasureBusyMix(15000);
    ASSERT_TRUE(mix.rendered);
    EXPECT_EQ(mix.clippedSamples, 0u);
    EXPECT_LE(mix.peakDbfs, -0.3);
    EXPECT_GT(mix.loudnessLufs, -24.0) << "the battle is heard";
    EXPECT_LT(mix.loudnessLufs, -10.0) << "the limiter is not squeezing a mix far too hot";
    EXPECT_LE(mix.effectsSpreadDb, 6.0);
}

}  // namespace
}  // namespace grostan
