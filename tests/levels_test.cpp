// Levels: the growing level values, scene choice and build, the intro's
// sequence of banner, number and "Fight" sign, and the level clock.

#include <set>

#include "game/levels.h"
#include "game/player.h"
#include "game/text_sprites.h"
#include "gameplay_fixture.h"

namespace grostan {
namespace {

using test::Gameplay;

// The two curves the levels use (soldiers: step 0.1, scale 5; spawn chance:
// step 1, scale 1), pinned at a few levels from the shipped game.
TEST(LevelCurve, GivesThePinnedValues) {
    // Each row holds a level n, the curve's step, offset and scale, and the value pinned for it.
    // The first six rows are the soldier curve and the last six the spawn-chance curve, which is
    // negative at level 0 (-0.462) and exactly 1.0 by level 40.
    const struct {
        int n;
        double step, offset, scale, value;
    } rows[] = {
        {0, 0.1, 0.5, 5, 1.8997448112761244},  {1, 0.1, 0.5, 5, 2.3105857863000487},
        {2, 0.1, 0.5, 5, 2.6852478349901765},  {5, 0.1, 0.5, 5, 3.5814893509951222},
        {10, 0.1, 0.5, 5, 4.4267582410113127}, {40, 0.1, 0.5, 5, 4.9984928964194024},
        {0, 1, 0.5, 1, -0.46211715726000974},  {1, 1, 0.5, 1, 0.46211715726000974},
        {2, 1, 0.5, 1, 0.9051482536448664},    {5, 1, 0.5, 1, 0.99975321084802748},
        {10, 1, 0.5, 1, 0.99999998879440721},  {40, 1, 0.5, 1, 1.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.n);
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so any change to how
        // LevelCurve computes its value, even an equivalent rewrite, must keep the same rounding.
        EXPECT_DOUBLE_EQ(TMainForm::LevelCurve(r.n, r.step, r.offset, r.scale), r.value);
    }
}

// Later levels are never easier, and no level goes past the curve's scale.
TEST(LevelCurve, NeverFallsAndStaysBelowItsScale) {
    // The scale is paired with the step as in the pinned rows: 5 for step 0.1, 1 for step 1.
    for (const double step : {0.1, 1.0}) {
        SCOPED_TRACE(step);
        const double scale = step == 1.0 ? 1 : 5;
        double previous = TMainForm::LevelCurve(0, step, 0.5, scale);
        for (int n = 1; n <= 1000; ++n) {
            const double value = TMainForm::LevelCurve(n, step, 0.5, scale);
            // Equal neighbours are allowed because the curve flattens onto its scale; the step-1
            // rows already reach exactly 1.0 at level 40.
            ASSERT_GE(value, previous) << "level " << n;
            ASSERT_LE(value, scale) << "level " << n;
            previous = value;
        }
    }
}

// The level clock grows by 30 seconds a level, from 29 at level 1 to 239 at level 8. From level 2
// on, the spawn chance equals 2 plus the pinned step-1 curve one level lower: 2 + 0.462117 at
// level 2, 2 + 0.905148 at level 3.
TEST_F(Gameplay, LevelValuesGrowWithTheLevel) {
    struct Row {
        int level, timeLeft, maxSoldiers, maxVehicles;
        double spawnChance;
    };
    const Row rows[] = {
        {1, 29, 5, 1, 2.0},       {2, 59, 7, 2, 2.462117},  {3, 89, 7, 2, 2.905148},  {4, 119, 8, 2, 2.986614},
        {5, 149, 8, 2, 2.998178}, {6, 179, 8, 2, 2.999753}, {7, 209, 8, 2, 2.999967}, {8, 239, 9, 3, 2.9999955},
    };
    form.SetScreen(gsGame);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // Row 1 checks the values the new game set. Every later row sets the level one below and
        // calls NextLevel once, so each row tests a single step without depending on the rows
        // before it.
        if (row.level > 1) {
            form.FLevel = row.level - 1;
            form.NextLevel();
        }
        EXPECT_EQ(form.FLevel, row.level);
        EXPECT_EQ(form.Play.LevelTimeLeft, row.timeLeft);
        EXPECT_EQ(form.Play.MaxSoldiers, row.maxSoldiers);
        EXPECT_EQ(form.Play.MaxVehicles, row.maxVehicles);
        EXPECT_NEAR(form.Play.SpawnChance, row.spawnChance, 5e-7);
        EXPECT_EQ(form.Play.ShotDamage, 1);
        EXPECT_TRUE(form.Play.LevelIntro);
    }
    // Even at level 8 the chance stays under 3, because the added curve never passes its scale of
    // 1.
    EXPECT_LT(form.Play.SpawnChance, 3.0);
}

// Score, lives and both play flags are first moved away from their new-game values, so
// SetScreen(gsGame) is seen resetting them. The one Word_Level_begin is the intro banner.
TEST_F(Gameplay, ANewGameResetsTheGameAndBuildsSceneOne) {
    form.FScore = 500;
    form.FLives = 1;
    form.Play.ColonShown = true;
    form.Play.SingleShotMode = false;
    form.SetScreen(gsGame);
    EXPECT_EQ(form.FScore, 0);
    EXPECT_EQ(form.FLives, 3);
    EXPECT_EQ(form.FHealth, 100);
    EXPECT_EQ(form.FScene, 1);
    EXPECT_FALSE(form.Play.ColonShown);
    EXPECT_TRUE(form.Play.SingleShotMode);
    EXPECT_EQ(CountOf<Word_Level_begin>(), 1);
}

TEST_F(Gameplay, LevelsTwoToFourHaveFixedScenesAndLaterOnesNeverRepeat) {
    form.SetScreen(gsGame);
    // FScene is set to the target level before each call, which shows that levels 2 to 4 get their
    // scene whatever scene came before.
    for (int level = 2; level <= 4; ++level) {
        form.FLevel = level - 1;
        form.FScene = level;  // whatever the previous scene was
        form.NextLevel();
        EXPECT_EQ(form.FScene, level);
    }
    std::set<int> seen;
    // Each seed gives a different random draw. The previous scene cycles through 1 to 4 and FLevel
    // through 4 to 10, so NextLevel always moves to level 5 or beyond, past the fixed scenes.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        form.Rand.RandSeed = seed;
        const int previous = 1 + seed % 4;
        form.FScene = previous;
        form.FLevel = 4 + seed % 7;
        form.NextLevel();
        EXPECT_NE(form.FScene, previous);
        seen.insert(form.FScene);
    }
    // Sixty draws must cover four distinct scenes, so the choice never locks onto one scene.
    EXPECT_EQ(seen.size(), 4u);
}

// The alive counters and the banner flag are set beforehand to show that a scene build clears
// them. The intro is switched off, so no banner is added.
TEST_F(Gameplay, ASceneBuildReplacesEverySpriteAndPlacesTheScenery) {
    UsePictures({{"Scene2_vert", {40, 30}}, {"Scene2_palma", {20, 50}}});
    form.SetScreen(gsGame);
    form.FSoldiersAlive = 4;
    form.FVehiclesAlive = 2;
    form.Play.BannerArrived = true;
    form.Play.LevelIntro = false;
    form.BuildScene2();
    EXPECT_EQ(form.FScene, 2);
    EXPECT_EQ(form.FSoldiersAlive, 0);
    EXPECT_EQ(form.FVehiclesAlive, 0);
    EXPECT_FALSE(form.Play.BannerArrived);
    // One background plus six scenery sprites, in creation order: the background is child 0, the
    // palm child 1 and the wreck child 4.
    ASSERT_EQ(engine.ChildCount(), 1 + 6);  // no banner outside the intro
    auto* background = dynamic_cast<TBackgroundSprite*>(engine.Child(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Z(), -1);
    EXPECT_EQ(background->Image->Name(), "Scene2");
    auto* palm = dynamic_cast<TMestnost*>(engine.Child(1));
    auto* wreck = dynamic_cast<TMestnost*>(engine.Child(4));
    ASSERT_TRUE(palm && wreck);
    EXPECT_EQ(palm->Image->Name(), "Scene2_palma");
    // Scenery depths follow the picture heights given to UsePictures: 103 + 50 for the 50-high
    // palm and 286 + 30 for the 30-high wreck.
    EXPECT_EQ(palm->Z(), 103 + 50);
    EXPECT_EQ(wreck->Image->Name(), "Scene2_vert");
    EXPECT_DOUBLE_EQ(wreck->X, 323);
    EXPECT_EQ(wreck->Z(), 286 + 30);
    EXPECT_EQ(wreck->Width, 40);
}

// The intro's steps, frame by frame and timer by timer.
TEST_F(Gameplay, TheIntroRunsBannerNumberSignAndStart) {
    // The banner picture is 100 wide, which matches its start at X -100, just off the left edge.
    UsePictures({{"Word_Level_begin", {100, 20}}, {"Fight", {40, 10, 10, 10}}});
    form.SetScreen(gsGame);
    // Quiet clears the recorded sounds so Played reports only what is heard afterwards. It is
    // called again before the resting frames to prove "Level" is not repeated.
    Quiet();
    auto* banner = FirstOf<Word_Level_begin>();
    ASSERT_NE(banner, nullptr);
    EXPECT_DOUBLE_EQ(banner->X, -100);

    // The banner slides 20 pixels a frame to the first X >= 290 and rests there.
    int frames = 0;
    while (!form.Play.IntroAwaitNumber && frames < 100) Frame(), ++frames;
    // Worked: -100 + 19 × 20 = 280 is still below 290, so the 20th move lands on 300.
    EXPECT_EQ(frames, 21);  // 20 moves to X 300, seen resting in the 21st
    EXPECT_DOUBLE_EQ(banner->X, 300);
    EXPECT_TRUE(Played("Level"));
    EXPECT_TRUE(form.Timer2.Enabled());
    EXPECT_EQ(form.Timer2.Interval(), 500u);
    Quiet();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_DOUBLE_EQ(banner->X, 300);
    EXPECT_FALSE(Played("Level"));  // announced once only
    EXPECT_EQ(CountOf<Cifra>(), 0);  // no counters during the intro

    // Firing Timer2 shows the level number and hands the wait over to Timer3 for one second.
    form.Timer2.Fire();
    EXPECT_FALSE(form.Play.IntroAwaitNumber);
    EXPECT_TRUE(form.Play.IntroAwaitFight);
    EXPECT_EQ(CountOf<Bukva>(), 1);
    EXPECT_TRUE(Played("one"));
    EXPECT_FALSE(form.Timer2.Enabled());
    EXPECT_TRUE(form.Timer3.Enabled());
    EXPECT_EQ(form.Timer3.Interval(), 1000u);

    // Firing Timer3 places the sign and clears the number-to-sign wait.
    form.Timer3.Fire();
    EXPECT_FALSE(form.Timer3.Enabled());
    EXPECT_FALSE(form.Play.IntroAwaitFight);
    ASSERT_EQ(CountOf<TFight>(), 1);
    EXPECT_DOUBLE_EQ(FirstOf<TFight>()->X, 400 - 5);

    // Four patterns at 0.4 a frame: rounds to 4 in frame 9, fires in frame 10.
    frames = 0;
    while (!form.Play.IntroAwaitStart && frames < 100) Frame(), ++frames;
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(Played("Fight"));
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(form.Timer1.Interval(), 800u);
    EXPECT_EQ(CountOf<TPlayerSprite>(), 0);

    // Firing Timer1 ends the intro: the banner and number go, the player and crosshair appear, and
    // the level clock starts at 29 seconds.
    form.Timer1.Fire();
    EXPECT_FALSE(form.Play.LevelIntro);
    EXPECT_FALSE(form.Play.IntroAwaitStart);
    EXPECT_EQ(CountOf<TBegin>(), 0);
    EXPECT_EQ(CountOf<Bukva>(), 0);
    EXPECT_EQ(CountOf<TPlayerSprite>(), 1);
    EXPECT_EQ(CountOf<Pricel_prosto>(), 1);
    EXPECT_TRUE(form.TimerLevel.Enabled());
    EXPECT_EQ(form.Play.LevelTimeLeft, 29);
}

TEST_F(Gameplay, TheIntroTakesItsFramesAndTimersInVirtualTime) {
    UsePictures({{"Word_Level_begin", {100, 20}}, {"Fight", {40, 10, 10, 10}}});
    form.SetScreen(gsGame);
    const uint64_t start = g.host.NowMs();
    while (form.Play.LevelIntro && g.host.NowMs() < start + 10000) g.Run(30);
    // 21 banner frames (the first may come at once), 500 + 1000 ms, 10 sign
    // frames (the first within a frame of the sign), 800 ms.
    const uint64_t took = g.host.NowMs() - start;
    // Worked: the lower bound is 600 + 1500 + 270 + 800 = 3170 ms and the upper is 630 + 1500 +
    // 300 + 800 = 3230 ms, so the whole intro must fit a 60 ms window of virtual time.
    EXPECT_GE(took, 20 * 30 + 1500 + 9 * 30 + 800u);
    EXPECT_LE(took, 21 * 30 + 1500 + 10 * 30 + 800u);
}

TEST_F(Gameplay, TheLevelNumberIsSpokenUpToTen) {
    struct Row {
        int level;
        const char* word;  // nullptr: no number sound
        int letters;
    };
    const Row rows[] = {{1, "one", 1}, {7, "seven", 1}, {10, "ten", 2}, {11, nullptr, 2}, {25, nullptr, 2}};
    const char* const words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    form.SetScreen(gsGame);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // Clearing the engine before each row leaves only the letters this call creates. Levels 1
        // and 7 give one letter, 10 and above give two.
        engine.Clear();
        Quiet();
        form.FLevel = row.level;
        // Timer2Timer is called directly with FLevel set, skipping the banner stage.
        form.Timer2Timer();
        EXPECT_EQ(CountOf<Bukva>(), row.letters);
        // Every number word is checked in each row, so only the matching word plays up to ten, and
        // none plays for 11 or 25.
        for (const char* word : words) EXPECT_EQ(Played(word), row.word && std::string(row.word) == word) << word;
    }
}

TEST_F(Gameplay, TheLevelClockTicksAndBlinksItsSeparator) {
    RunningLevel();
    form.Play.LevelTimeLeft = 29;
    form.TimerLevelTimer();
    EXPECT_EQ(form.Play.LevelTimeLeft, 28);
    // Each tick takes one second off and flips the separator: it is shown at 28, gone at 27 and
    // shown again at 26.
    EXPECT_EQ(CountOf<Cifra_prefix>(), 1);
    form.TimerLevelTimer();
    EXPECT_EQ(form.Play.LevelTimeLeft, 27);
    EXPECT_EQ(CountOf<Cifra_prefix>(), 0);
    form.TimerLevelTimer();
    EXPECT_EQ(CountOf<Cifra_prefix>(), 1);
}

}  // namespace
}  // namespace grostan
