// Bonuses rising off the field, and the air strike: the plane's release
// point and the rocket's strike on every machine.

#include <functional>

#include "game/bonuses.h"
#include "game/enemies.h"
#include "game/shooting.h"
#include "gameplay_fixture.h"

namespace grostan {
namespace {

using test::SeedWhere;

// Plane pictures are 50×20 and rocket pictures are 10×6. The names ending in "_" are the ones used
// when flying right.
class AirStrike : public test::Gameplay {
protected:
    void SetUp() override {
        UsePictures({{"plane", {50, 20}}, {"plane_", {50, 20}}, {"roket", {10, 6}}, {"roket_", {10, 6}}});
        RunningLevel();
    }
    Plane* PlaneFlying(bool right) {
        // SeedWhere gives a seed whose first Random(2) is 0 exactly when a right-flying plane is
        // wanted.
        form.Rand.RandSeed = SeedWhere([right](PascalRandom& r) { return (r.Random(2) == 0) == right; });
        // 70.5 is the plane's Y, as the rocket's Y below shows.
        return NewSprite<Plane>(&engine, 70.5);
    }
};

TEST_F(AirStrike, APlaneEntersFromEitherSide) {
    Plane* right = PlaneFlying(true);
    EXPECT_TRUE(right->FRight);
    // A right-flying plane starts one picture width (50) off the left edge. A left-flying one
    // starts at 800.
    EXPECT_DOUBLE_EQ(right->X, -50);
    EXPECT_EQ(right->Image->Name(), "plane_");
    EXPECT_EQ(right->Z(), 20 + 70);  // 70.5 rounds half to even
    Plane* left = PlaneFlying(false);
    EXPECT_FALSE(left->FRight);
    EXPECT_DOUBLE_EQ(left->X, 800);
    EXPECT_TRUE(Played("plane"));
}

TEST_F(AirStrike, ThePlaneReleasesItsRocketPastItsMark) {
    struct Row {
        bool right;
        double from;
        int stepsToRelease;
        double rocketX;
    };
    // Right: 650 is not past the mark, 665 is. Left: 100 is not, 85 is.
    const Row rows[] = {{true, 635, 2, 665 + 20}, {true, 636, 1, 651 + 20}, {false, 115, 2, 85 + 20},
                        {false, 114, 1, 99 + 20}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        engine.Clear();
        Quiet();
        Plane* plane = PlaneFlying(row.right);
        plane->X = row.from;
        int steps = 0;
        while (!plane->FDropped && steps < 10) plane->MoveStep(16), ++steps;
        EXPECT_EQ(steps, row.stepsToRelease);
        auto* rocket = FirstOf<Roket_>();
        ASSERT_NE(rocket, nullptr);
        EXPECT_EQ(rocket->FRight, row.right);
        EXPECT_DOUBLE_EQ(rocket->X, row.rocketX);
        EXPECT_DOUBLE_EQ(rocket->Y, 70.5 + 20);
        EXPECT_TRUE(Played("artobstrel"));
        plane->MoveStep(16);
        // A further step releases no second rocket.
        EXPECT_EQ(CountOf<Roket_>(), 1);  // one rocket per plane
    }
}

TEST_F(AirStrike, TheRocketDestroysEveryMachineAndScoresThem) {
    // One soldier, three kinds of TTerror2 and a TTerror_Vert. Only the last four count as
    // machines.
    auto* soldier = NewSprite<TTerror1>(&engine, 1, 1.0, 300, 400, 420);
    for (int kind = 5; kind <= 7; ++kind) NewSprite<TTerror2>(&engine, kind, 1.0, 100.0 * kind, 320, 340);
    NewSprite<TTerror_Vert>(&engine, 8, 1.0, 0, 100, 108);
    auto* rocket = NewSprite<Roket_>(&engine, 400, 197, true);
    // One step takes the rocket from 197 to 200, which is not yet past the strike line. The second
    // step is.
    rocket->MoveStep(16);  // 200: not yet
    EXPECT_FALSE(rocket->IsDead);
    EXPECT_EQ(form.FVehiclesAlive, 4);
    rocket->MoveStep(16);
    EXPECT_TRUE(rocket->IsDead);
    // Each of the four machines scores: 50 + 80 + 30 + 100 = 260.
    EXPECT_EQ(form.FScore, 50 + 80 + 30 + 100);
    EXPECT_EQ(form.FVehiclesAlive, 0);
    EXPECT_FALSE(soldier->IsDead);
    // Only the soldier is left as a TTerror, and four TGotov are left where the machines were.
    EXPECT_EQ(CountOf<TTerror>(), 1);
    EXPECT_EQ(CountOf<TGotov>(), 4);
    EXPECT_EQ(CountOf<TBonus>(), 0);  // a strike drops nothing
    EXPECT_TRUE(Played("15"));
    EXPECT_TRUE(Played("8"));
    // None of the machines' engine sounds is started by the strike.
    for (const char* engineSound : {"tank_move", "truc_move", "vert_move"}) EXPECT_FALSE(Played(engineSound));
}

// The machine count is set to zero even when no machine is on the field.
TEST_F(AirStrike, AStrikeOnAnEmptyFieldStillZeroesTheMachineCount) {
    form.FVehiclesAlive = 3;
    NewSprite<Roket_>(&engine, 400, 199, false)->MoveStep(16);
    EXPECT_EQ(form.FVehiclesAlive, 0);
}

TEST_F(AirStrike, AYoungerRocketStrikingFirstTakesTheOlderOneWithIt) {
    auto* older = NewSprite<Roket_>(&engine, 400, 150, true);
    auto* younger = NewSprite<Roket_>(&engine, 200, 199, true);
    // The younger rocket strikes first. The older rocket is removed with it, but the younger one
    // is not yet dead.
    younger->MoveStep(16);
    EXPECT_TRUE(older->IsDead);
    EXPECT_FALSE(younger->IsDead);
    // After the dead are swept, the younger rocket is first in order, so its next strike ends it.
    engine.SweepDead();
    younger->MoveStep(16);  // strikes again, now first in order
    EXPECT_TRUE(younger->IsDead);
}

TEST_F(AirStrike, ABonusNearTheTopIsRemovedInItsFirstPass) {
    // A bonus at Y 70 is removed in its first pass. One at 400 rises 5 per step of 16 and turns
    // PixelCheck on.
    auto* high = NewSprite<Med>(&engine, 100, 70, 300);
    auto* low = NewSprite<Med>(&engine, 100, 400, 300);
    engine.MoveAll(16);
    EXPECT_TRUE(high->IsDead);
    EXPECT_FALSE(low->IsDead);
    EXPECT_DOUBLE_EQ(low->Y, 395);
    EXPECT_TRUE(low->PixelCheck);
}

}  // namespace
}  // namespace grostan
