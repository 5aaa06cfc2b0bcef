// Enemies: creation by kind, walking limits and turning, the firing check
// that arms and lands shots, health and lives, cover for the flyer.

#include <functional>

#include "game/enemies.h"
#include "game/levels.h"
#include "gameplay_fixture.h"

namespace grostan {
namespace {

using test::SeedWhere;

// Every test runs in a level that is already going, with stub pictures registered under the names
// the enemies ask for. A test can then tell walking, firing and turning apart by the name of the
// picture an enemy shows.
class Enemies : public test::Gameplay {
protected:
    void SetUp() override {
        UsePictures({{"terror1_move", {8, 20}},
                     {"terror5_move", {60, 30}},
                     {"terror5_razvorot", {40, 10, 10, 10}},
                     {"terror5_razvorot_back", {40, 10, 10, 10}},
                     {"terror8_move", {30, 10}},
                     {"terror8_move_back", {30, 10}},
                     {"terror8_fight", {40, 10, 10, 10}}});
        RunningLevel();
    }
    template <class T>
    T* Make(int kind, double x, double y = 100, int z = 300, double scale = 1.0) {
        return NewSprite<T>(&engine, kind, scale, x, y, z);
    }
    // Reads the name of the picture the enemy shows now. The tests use it as the visible sign of
    // each state and facing, and the rows below pair a _back suffix with direction -1.
    std::string PictureOf(const TTerror& e) { return e.Image->Name(); }
};

// Each row places an enemy where its direction is fixed, at one of its limits, so creation must
// not draw a random number. The fixed seed, checked again after creation, shows whether a draw
// happened.
TEST_F(Enemies, CreationSetsDirectionLimitsCountersAndEngineSound) {
    struct Row {
        int kind;
        double x;
        int direction;
        double left, right;
        const char* picture;
        const char* engineSound;  // nullptr: none
    };
    // Kind 1 at 190 stands on its left limit of 190 and heads right. Kind 5 at 800 stands on its
    // right limit and heads left with the _back picture, while the same kind at -60 heads right.
    const Row rows[] = {
        {1, 190, 1, 190, 690, "terror1_move", nullptr},      // at its left limit: right, no draw
        {5, 800, -1, -60, 800, "terror5_move_back", "tank_move"},
        {5, -60, 1, -60, 800, "terror5_move", "tank_move"},
        {6, 401, -1, -8, 800, "terror6_move_back", "truc_move"},
        {7, 400, 1, -8, 800, "terror7_move", "truc_move"},
        {8, 0, 1, 0, 800, "terror8_move", "vert_move"},
        {8, 770, -1, 0, 800, "terror8_move_back", "vert_move"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Clearing the engine, silencing sounds and zeroing both alive counters for every row
        // keeps one row's enemy, sounds and counts out of the next row's checks.
        engine.Clear();
        Quiet();
        form.FSoldiersAlive = form.FVehiclesAlive = 0;
        form.Rand.RandSeed = 12345;
        auto* e = Make<TTerror>(row.kind, row.x);
        // The seed would have moved if creation had called the generator.
        EXPECT_EQ(form.Rand.RandSeed, 12345u);  // no direction drawn
        EXPECT_EQ(e->FDirection, row.direction);
        EXPECT_TRUE(e->FWalking);
        EXPECT_FALSE(e->FFighting);
        EXPECT_EQ(PictureOf(*e), row.picture);
        EXPECT_DOUBLE_EQ(e->FLeftLimit, row.left);
        EXPECT_DOUBLE_EQ(e->FRightLimit, row.right);
        // Hit points and the animation rate come from the kind's EnemyKinds entry; the rate is
        // 0.015 scaled by that kind's AnimFactor.
        EXPECT_EQ(e->FHitPoints, EnemyKinds[static_cast<size_t>(row.kind)].HitPoints);
        EXPECT_DOUBLE_EQ(e->AnimRate, 0.015 * EnemyKinds[static_cast<size_t>(row.kind)].AnimFactor);
        // Kinds up to 4 add one to the soldier count and higher kinds add one to the vehicle
        // count; both counters start each row at zero.
        EXPECT_EQ(form.FSoldiersAlive, row.kind <= 4 ? 1 : 0);
        EXPECT_EQ(form.FVehiclesAlive, row.kind <= 4 ? 0 : 1);
        // For rows without an engine sound both sides are false, because && skips Played. For the
        // other rows the named sound must have played.
        EXPECT_EQ(row.engineSound != nullptr, row.engineSound && Played(row.engineSound));
        EXPECT_TRUE(e->PixelCheck);
    }
}

// Between its limits of 190 and 690, a soldier's direction comes from the draw and not from its
// position. A 1 sends the soldier at 300 left, and a 0 sends the one at 500 right.
TEST_F(Enemies, ASoldierAwayFromItsLimitsChoosesItsDirectionAtRandom) {
    form.Rand.RandSeed = SeedWhere([](PascalRandom& r) { return r.Random(2) == 1; });
    EXPECT_EQ(Make<TTerror1>(1, 300)->FDirection, -1);  // left of the centre, still walks left
    form.Rand.RandSeed = SeedWhere([](PascalRandom& r) { return r.Random(2) == 0; });
    EXPECT_EQ(Make<TTerror1>(1, 500)->FDirection, 1);
}

// Both tanks start at 800, so both are counted. The first, moved to -58, crosses its left limit of
// -60 within one 16 ms step and dies; the count drops to 1 and the engine sound keeps playing.
// Only when the second crosses 800 and the count reaches 0 does the sound stop.
TEST_F(Enemies, VehiclesLeaveTheScreenAndStopTheirEngineWhenLast) {
    auto* leaving = Make<TTerror2>(5, 800);
    auto* staying = Make<TTerror2>(5, 800);
    leaving->X = -60 + 2;  // one step from its left limit
    leaving->MoveStep(16);
    EXPECT_TRUE(leaving->IsDead);
    EXPECT_EQ(form.FVehiclesAlive, 1);
    EXPECT_TRUE(Played("tank_move"));  // the other tank still runs
    // Removing the dead tank first leaves only the staying tank in the engine for the second half
    // of the test.
    engine.SweepDead();

    staying->FDirection = 1;
    staying->X = 798;
    staying->MoveStep(16);
    EXPECT_TRUE(staying->IsDead);
    EXPECT_EQ(form.FVehiclesAlive, 0);
    EXPECT_FALSE(Played("tank_move"));
}

// Created at 190, the soldier has a right limit of 690. Placed at 681, which is 690 - 8 - 1, one
// step takes it to where it fires. It shows the firing picture for just that step, then walks left
// with the _back picture.
TEST_F(Enemies, ASoldierAtItsLimitFiresForOneFrameThenTurnsBack) {
    auto* s = Make<TTerror1>(1, 190);
    s->X = 690 - 8 - 1;
    s->MoveStep(16);
    EXPECT_TRUE(s->FFighting);
    EXPECT_EQ(PictureOf(*s), "terror1_fight");
    s->MoveStep(16);
    EXPECT_TRUE(s->FWalking);
    EXPECT_EQ(s->FDirection, -1);
    EXPECT_EQ(PictureOf(*s), "terror1_move_back");
}

// Heading left at X 1 with a left limit of 0, one step would carry the flyer past the limit.
// Instead it stops at exactly 0, heads right and keeps walking, with no firing stage in between.
TEST_F(Enemies, AFlyerAtItsLimitTurnsBackWithinOneStep) {
    auto* f = Make<TTerror_Vert>(8, 770);
    f->X = 1;
    f->FDirection = -1;
    f->MoveStep(16);
    EXPECT_TRUE(f->FWalking);
    EXPECT_EQ(f->FDirection, 1);
    EXPECT_DOUBLE_EQ(f->X, 0);
}

// Kinds 5 and 6 turn before and after firing; the turning ends when the
// one-shot animation stops on its last frame.
TEST_F(Enemies, ATankTurnsBeforeFiringAndAfterIt) {
    // The tank starts at its left limit of -60 with FTurning forced on, and it shows the turning
    // picture on every step until it fires. The 500-step cap keeps a turn that never ends from
    // looping forever, and needing more than one step shows the turn animation actually ran.
    auto* t = Make<TTerror2>(5, -60);
    t->FTurning = true;
    int steps = 0;
    while (!t->FFighting && steps < 500) {
        t->MoveStep(16);
        ++steps;
        if (!t->FFighting) {
            EXPECT_EQ(PictureOf(*t), "terror5_razvorot");
        }
    }
    ASSERT_TRUE(t->FFighting);
    EXPECT_GT(steps, 1);
    EXPECT_EQ(PictureOf(*t), "terror5_fight");
    // Saved to show later that the tank did not move while turning and firing.
    const double x = t->X;

    // A failed fire roll after the firing phase: turning again, from pattern 1.
    t->FStateTime = 10.5;
    form.Rand.RandSeed = SeedWhere([](PascalRandom& r) { return r.Random(10) != 0; });
    t->MoveStep(16);
    EXPECT_TRUE(t->FTurning);
    t->MoveStep(16);
    EXPECT_EQ(t->AnimFirst, 1);
    EXPECT_EQ(t->AnimFrames, 3);
    while (t->FFighting && steps < 1000) t->MoveStep(16), ++steps;
    // Turning twice, before and after firing, leaves the tank facing right again, and it walks on
    // from the spot where it stopped.
    EXPECT_TRUE(t->FWalking);
    EXPECT_EQ(t->FDirection, 1);  // drives on the same way
    EXPECT_DOUBLE_EQ(t->X, x);    // stood still while turning and firing
}

// Facing left from 800, kind 7 gets a seed whose first Random(20) is 0, so its fire roll succeeds.
// It fires at once with its left-facing fight picture and does not turn first.
TEST_F(Enemies, KindSevenStopsToFireWithoutTurning) {
    auto* t = Make<TTerror2>(7, 800);
    t->FStateTime = 10.05;  // 10.15 in the step: more than 100 steps walked
    form.Rand.RandSeed = SeedWhere([](PascalRandom& r) { return r.Random(20) == 0; });
    t->MoveStep(16);
    EXPECT_TRUE(t->FFighting);
    EXPECT_FALSE(t->FTurning);
    EXPECT_EQ(PictureOf(*t), "terror7_fight_back");
}

// Each row sets the animation frame and the pending flag, then calls FiringCheck with the frame on
// which shots land: 1 for the tank, 0 for the others. Frames round half to even, so 0.5 lands on
// frame 0, and 1.5 rounds to 2, where the tank only stays armed. A landing with a shot armed costs
// health and clears the flag. When health would fall below zero, a life is lost and the remainder
// comes off a fresh 100, so 5 ends at 93.
TEST_F(Enemies, FiringChecksArmAndLandShots) {
    struct Row {
        const char* name;
        int kind;
        double frame;
        bool pending;
        int health, lives;
        int wantHealth, wantLives;
        bool wantPending, lifeLost, gameOver;
        const char* sound;  // nullptr: no shot sound
    };
    const Row rows[] = {
        {"other frame arms", 1, 1.0, false, 100, 3, 100, 3, true, false, false, nullptr},
        {"armed twice stays armed", 1, 1.6, true, 100, 3, 100, 3, true, false, false, nullptr},
        {"half rounds to even: lands", 1, 0.5, true, 100, 3, 99, 3, false, false, false, "1"},
        {"not armed: nothing lands", 1, 0.0, false, 100, 3, 100, 3, false, false, false, nullptr},
        {"tank lands on frame 1", 5, 1.4, true, 50, 3, 44, 3, false, false, false, "14"},
        {"tank: 1.5 rounds to 2", 5, 1.5, true, 50, 3, 50, 3, true, false, false, nullptr},
        {"overshoot carries over", 8, 0.0, true, 5, 3, 93, 2, false, true, false, "5"},
        {"last life: game over", 8, 0.0, true, 5, 1, 93, 0, false, true, true, "5"},
        {"unarmed landing still takes a life", 1, 0.0, false, 0, 2, 100, 1, false, true, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Quiet();
        auto* e = Make<TTerror>(row.kind, 300);
        e->AnimFrame = row.frame;
        e->FShotPending = row.pending;
        form.FHealth = row.health;
        form.FLives = row.lives;
        // These are reset for every row, with the level timer running, so the flags and the timer
        // reflect only this row's call.
        form.Play.LifeLost = form.Play.GameOverPending = false;
        form.TimerLevel.SetEnabled(true);
        e->FiringCheck(row.kind == 5 ? 1 : 0);
        EXPECT_EQ(form.FHealth, row.wantHealth);
        EXPECT_EQ(form.FLives, row.wantLives);
        EXPECT_EQ(e->FShotPending, row.wantPending);
        EXPECT_EQ(form.Play.LifeLost, row.lifeLost);
        EXPECT_EQ(form.Play.GameOverPending, row.gameOver);
        // Only a game over stops the level timer.
        EXPECT_EQ(form.TimerLevel.Enabled(), !row.gameOver);
        if (row.sound) {
            EXPECT_TRUE(Played(row.sound));
        }
        // For the tank, a second sound, 7, plays exactly when a shot lands.
        if (row.kind == 5) {
            EXPECT_EQ(Played("7"), row.sound != nullptr);
        }
    }
}

// At state time 10.5 the seed makes the turn roll succeed. In the open the flyer starts to turn.
// Under a 40 x 40 house placed at 90,90, which spans 90 to 130 each way, the flyer counts as
// hidden, records the house as its cover and keeps flying.
TEST_F(Enemies, AFlyerBehindSceneryDoesNotStopToTurn) {
    struct Row {
        const char* name;
        bool cover;
        bool hidden, turning;
    };
    const Row rows[] = {{"in the open: turns", false, false, true}, {"behind a house: flies on", true, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine.Clear();
        if (row.cover) NewSprite<TMestnost>(&engine, "Scene1_house1", 90, 90, 200);
        auto* f = Make<TTerror_Vert>(8, 100, 100, 108);
        if (row.cover) {
            engine.SweepDead();
            engine.Child(0)->Width = engine.Child(0)->Height = 40;  // a 40 x 40 house over the flyer
        }
        f->FStateTime = 10.5;
        form.Rand.RandSeed = SeedWhere([](PascalRandom& r) { return r.Random(30) == 0; });
        f->MoveStep(16);
        EXPECT_EQ(f->FHidden, row.hidden);
        EXPECT_EQ(f->FTurning, row.turning);
        if (row.cover) {
            EXPECT_EQ(f->FCover.Left, 90);
            EXPECT_EQ(f->FCover.Top, 90);
            EXPECT_EQ(f->FCover.Bottom, 130);
            EXPECT_EQ(f->FCoverWidth, 40);
            EXPECT_EQ(f->FCoverContacts, 1);
        }
    }
}

// A corpse carries the kind in its picture name and keeps the given scale of 1.5 and depth of 470.
// It plays once, at a fixed rate of 0.01 instead of a rate taken from the kind.
TEST_F(Enemies, ACorpsePlaysTheDeathPictureAtTheSoldiersScale) {
    auto* dead = NewSprite<TTerror_Dead>(&engine, 3, 1.5, 210.5, 400, 470);
    EXPECT_EQ(dead->Image->Name(), "terror3_dead");
    EXPECT_DOUBLE_EQ(dead->FScale, 1.5);
    EXPECT_EQ(dead->Z(), 470);
    EXPECT_DOUBLE_EQ(dead->AnimRate, 0.01);
    EXPECT_FALSE(dead->AnimLoop);
}

}  // namespace
}  // namespace grostan
