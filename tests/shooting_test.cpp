// Shooting: what lies under the point, wounds and kills, scores, the bonus
// drop and every bonus's effect.

#include <functional>

#include "game/bonuses.h"
#include "game/enemies.h"
#include "game/shooting.h"
#include "gameplay_fixture.h"

namespace grostan {
namespace {

using test::SeedWhere;

// Fixture for shooting tests: fixes picture sizes, starts a running level and picks a random seed
// that drops no bonus.
class Shooting : public test::Gameplay {
public:
    void SetUp() override {
        // Sizes used in the tests below: a kind 2 soldier is 20 × 40 and a kind 5 vehicle 60 × 30.
        // "gotov" has a 10 × 20 pattern, so its blast is offset by 5 and 10. The dollar's 10 × 12
        // gives offsets of 5 and 6, and Bonus_dead's width of 6 gives 3.
        UsePictures({{"terror2_move", {20, 40}},
                     {"terror5_move", {60, 30}},
                     {"gotov", {40, 20, 10, 20}},
                     {"dollar", {10, 12}},
                     {"Bonus_dead", {6, 6}}});
        RunningLevel();
        // No drop unless a test asks for one.
        form.Rand.RandSeed = SeedWhere([](PascalRandom& r) { return r.Random(100) >= 30; });
    }
    // Arguments are passed on to the sprite as kind, scale, x, y, z.
    template <class T>
    T* Enemy(int kind, double x, double y, int z, double scale = 1.0) {
        return NewSprite<T>(&engine, kind, scale, x, y, z);
    }
    template <class T>
    T* Bonus(double x, double y, int z) {
        return NewSprite<T>(&engine, x, y, z);
    }
};

TEST_F(Shooting, TheRectangleHoldsItsLeftAndTopEdgesButNotItsRightAndBottom) {
    struct Row {
        int x, y;
        bool hit;
    };
    // Left 200, top 300 (truncated), 20 x 40 whatever the drawing scale.
    const Row rows[] = {{200, 300, true},  {219, 339, true},  {220, 300, false},
                        {200, 340, false}, {199, 320, false}, {210, 299, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        engine.Clear();
        Quiet();
        // 200.7 and 300.9 are truncated to 200 and 300, and the 1.5 scale does not widen the 20 ×
        // 40 rectangle.
        auto* soldier = Enemy<TTerror1>(2, 200.7, 300.9, 340, 1.5);
        form.Shoot(row.x, row.y);
        // A hit takes the soldier from 2 hit points to 1.
        EXPECT_EQ(soldier->FHitPoints, row.hit ? 1 : 2);
        // "1" plays on every shot, "popal_in_plot" only on a hit and "2" only on a miss.
        EXPECT_TRUE(Played("1"));
        EXPECT_EQ(Played("popal_in_plot"), row.hit);
        EXPECT_EQ(Played("2"), !row.hit);
        EXPECT_TRUE(form.Play.ShotFired);
    }
}

TEST_F(Shooting, TheTopmostTargetIsChosen) {
    struct Row {
        const char* name;
        std::function<void(Shooting&)> build;
        int hitIndex;  // child index of the sprite that is hit
    };
    const Row rows[] = {
        {"higher Z wins", [](Shooting& t) { t.Enemy<TTerror1>(2, 100, 100, 300); t.Enemy<TTerror1>(2, 100, 100, 301); }, 1},
        {"equal Z: the earlier one",
         [](Shooting& t) { t.Enemy<TTerror1>(2, 100, 100, 300); t.Enemy<TTerror1>(2, 100, 100, 300); }, 0},
        {"bonus at the enemy's Z: the enemy",
         [](Shooting& t) { t.Enemy<TTerror1>(2, 100, 100, 300); t.Bonus<Dollar>(100, 100, 300); }, 0},
        {"bonus above the enemy",
         [](Shooting& t) { t.Enemy<TTerror1>(2, 100, 100, 300); t.Bonus<Dollar>(100, 100, 301); }, 1},
        {"the later of two bonuses above the enemy, whatever their Z",
         [](Shooting& t) {
             t.Enemy<TTerror1>(2, 100, 100, 300);
             t.Bonus<Dollar>(100, 100, 500);
             t.Bonus<Dollar>(100, 100, 301);
         },
         2},
        {"an enemy with Z 0 is never hit", [](Shooting& t) { t.Enemy<TTerror1>(2, 100, 100, 0); }, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine.Clear();
        Quiet();
        form.FScore = 0;
        row.build(*this);
        // The count is taken before the shot, so sprites the shot creates are not checked.
        const int count = engine.ChildCount();
        form.Shoot(105, 105);
        for (int i = 0; i < count; ++i) {
            TSprite* s = engine.Child(i);
            // An enemy counts as hit when it is down to one hit point, a bonus when it is dead.
            const bool hit = dynamic_cast<TTerror*>(s) ? static_cast<TTerror*>(s)->FHitPoints == 1 : s->IsDead;
            EXPECT_EQ(hit, i == row.hitIndex) << i;
        }
        EXPECT_EQ(Played("2"), row.hitIndex < 0);
    }
}

TEST_F(Shooting, ASecondShotKillsAKindTwoSoldier) {
    form.FSoldiersAlive = 0;
    auto* soldier = Enemy<TTerror1>(2, 100, 100, 300, 1.5);
    form.Shoot(105, 105);
    EXPECT_FALSE(soldier->IsDead);
    EXPECT_EQ(form.FScore, 0);
    EXPECT_EQ(CountOf<TPopal>(), 0);  // no mark on a soldier
    EXPECT_FALSE(Played("terror2_dead"));

    form.Shoot(105, 105);
    EXPECT_TRUE(soldier->IsDead);
    // The second shot kills: a kind 2 soldier scores 20, and its corpse keeps the soldier's scale
    // and Z.
    EXPECT_EQ(form.FScore, 20);
    EXPECT_EQ(form.FSoldiersAlive, 0);
    EXPECT_TRUE(Played("terror2_dead"));
    auto* corpse = FirstOf<TTerror_Dead>();
    ASSERT_NE(corpse, nullptr);
    EXPECT_DOUBLE_EQ(corpse->FScale, 1.5);
    EXPECT_EQ(corpse->Z(), 300);
}

TEST_F(Shooting, AVehicleIsMarkedWhenWoundedAndExplodesWhenDestroyed) {
    auto* tank = Enemy<TTerror2>(5, 100, 100, 300);
    Quiet();
    // 117,109 lies inside the vehicle's 100..160 by 100..130 rectangle; the wound mark is placed
    // at the shot point with Z 800.
    form.Shoot(117, 109);
    EXPECT_TRUE(Played("popal_in_gel"));
    auto* mark = FirstOf<TPopal>();
    ASSERT_NE(mark, nullptr);
    EXPECT_DOUBLE_EQ(mark->X, 117);
    EXPECT_DOUBLE_EQ(mark->Y, 109);
    EXPECT_EQ(mark->Z(), 800);

    // Leaving a single hit point makes the next shot destroy the vehicle, for 50 points.
    tank->FHitPoints = 1;
    form.Shoot(117, 109);
    EXPECT_TRUE(tank->IsDead);
    EXPECT_EQ(form.FScore, 50);
    EXPECT_EQ(form.FVehiclesAlive, 0);
    EXPECT_TRUE(Played("15"));
    EXPECT_FALSE(Played("tank_move"));
    auto* blast = FirstOf<TGotov>();
    ASSERT_NE(blast, nullptr);
    EXPECT_DOUBLE_EQ(blast->X, 100 + 30 - 5);  // centred by the pattern size of "gotov"
    EXPECT_DOUBLE_EQ(blast->Y, 100 + 15 - 10);
}

TEST_F(Shooting, AKillDropsABonusOnThirtyRollsInAHundredOnLevelOne) {
    struct Row {
        int roll;
        bool drops;
    };
    for (const Row row : {Row{29, true}, Row{30, false}}) {
        SCOPED_TRACE(row.roll);
        engine.Clear();
        Enemy<TTerror1>(1, 100, 100, 300);
        form.Rand.RandSeed =
            SeedWhere([&](PascalRandom& r) { return r.Random(100) == row.roll && r.Random(7) == 3; });
        form.Shoot(103, 107);
        auto* dollar = FirstOf<Dollar>();
        EXPECT_EQ(dollar != nullptr, row.drops);
        if (dollar) {
            EXPECT_DOUBLE_EQ(dollar->X, 100 + 4 - 5);
            EXPECT_DOUBLE_EQ(dollar->Y, 107 + 4 - 6);  // from the shot's height, not the enemy's top
            EXPECT_EQ(dollar->Z(), 300);
        }
    }
}

TEST_F(Shooting, BonusesTakeEffectAndBurst) {
    struct Row {
        const char* name;
        std::function<TBonus*(Shooting&)> make;
        int health, lives;
        int wantHealth, wantLives;
        bool lifeLost, gameOver;
        const char* sound;
    };
    // Each bonus sits at Z 500, above the other sprites in these rows.
    const auto med = [](Shooting& t) -> TBonus* { return t.Bonus<Med>(100, 100, 500); };
    const auto life = [](Shooting& t) -> TBonus* { return t.Bonus<Life>(100, 100, 500); };
    const auto cherep = [](Shooting& t) -> TBonus* { return t.Bonus<Cherep>(100, 100, 500); };
    // Med adds 50, and anything over 100 becomes a life (60 + 50 = 110 gives 10 and one more life)
    // unless lives are already 3. The skull takes 50; reaching 0 or below costs a life and carries
    // the excess (30 − 50 = −20 gives 80), and on the last life it ends the game instead.
    const Row rows[] = {
        {"med at full health and lives", med, 100, 3, 100, 3, false, false, "med"},
        {"med: the excess becomes a life", med, 60, 2, 10, 3, false, false, "med"},
        {"med below 100", med, 40, 2, 90, 2, false, false, "med"},
        {"life with three lives: full health", life, 20, 3, 100, 3, false, false, "life"},
        {"life", life, 20, 2, 20, 3, false, false, "life"},
        {"skull above 50", cherep, 80, 2, 30, 2, false, false, "cherep"},
        {"skull at 50: a life lost", cherep, 50, 2, 100, 1, true, false, "cherep"},
        {"skull at 30: the loss carries over", cherep, 30, 3, 80, 2, true, false, "cherep"},
        {"skull on the last life ends the game", cherep, 50, 1, 50, 1, true, true, "cherep"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine.Clear();
        Quiet();
        form.FHealth = row.health;
        form.FLives = row.lives;
        form.Play.LifeLost = form.Play.GameOverPending = false;
        TBonus* bonus = row.make(*this);
        form.Shoot(104, 104);
        EXPECT_EQ(form.FHealth, row.wantHealth);
        EXPECT_EQ(form.FLives, row.wantLives);
        EXPECT_EQ(form.Play.LifeLost, row.lifeLost);
        EXPECT_EQ(form.Play.GameOverPending, row.gameOver);
        EXPECT_TRUE(Played(row.sound));
        EXPECT_TRUE(Played("shar_dead"));
        EXPECT_TRUE(bonus->IsDead);
        auto* balloon = FirstOf<TBonus_Dead>();
        ASSERT_NE(balloon, nullptr);
        EXPECT_DOUBLE_EQ(balloon->X, 100 + 4 - 3);
        EXPECT_EQ(balloon->Z(), 500);
    }
}

TEST_F(Shooting, TheBombKillsEverySoldierAndNoMachine) {
    form.FSoldiersAlive = 0;
    auto* near = Enemy<TTerror1>(1, 300, 300, 400);
    // The kind 1 soldier scores 10 and the kind 4 one at scale 1.5 scores 70; the kind 5 vehicle
    // is not a soldier and survives.
    auto* far = Enemy<TTerror1>(4, 500, 300, 420, 1.5);
    auto* tank = Enemy<TTerror2>(5, 100, 300, 330);
    Bonus<Bomb>(700, 100, 500);
    Quiet();
    form.Shoot(704, 104);
    EXPECT_TRUE(near->IsDead);
    EXPECT_TRUE(far->IsDead);
    EXPECT_FALSE(tank->IsDead);
    EXPECT_EQ(form.FScore, 10 + 70);
    EXPECT_EQ(form.FSoldiersAlive, 0);
    EXPECT_EQ(CountOf<TTerror_Dead>(), 2);
    EXPECT_TRUE(Played("bomb"));
    // Only the bomb sound plays, not the soldiers' death sounds.
    EXPECT_FALSE(Played("terror1_dead"));
}

TEST_F(Shooting, DollarBurstAndStrikeBonuses) {
    Bonus<Dollar>(100, 100, 500);
    form.Shoot(104, 104);
    EXPECT_EQ(form.FScore, 100);
    EXPECT_TRUE(Played("dollar"));

    // Timer1 is switched off first, so that enabling it can only be the strike bonus's work; it
    // ends single-shot mode and arms Timer1 for 10000 ms.
    form.Timer1.SetEnabled(false);
    Bonus<Ocher>(200, 100, 500);
    form.Shoot(204, 104);
    EXPECT_FALSE(form.Play.SingleShotMode);
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(form.Timer1.Interval(), 10000u);

    Bonus<Artobstrel>(300, 100, 500);
    form.Shoot(304, 104);
    auto* plane = FirstOf<Plane>();
    ASSERT_NE(plane, nullptr);
    // The plane appears with Y in the range 65 up to, but not including, 85.
    EXPECT_GE(plane->Y, 65);
    EXPECT_LT(plane->Y, 85);
    EXPECT_TRUE(Played("plane"));
    EXPECT_TRUE(Played("artobstrel"));
}

}  // namespace
}  // namespace grostan
