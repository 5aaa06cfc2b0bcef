// The game screen's frame: counters, spawning by the clock-seeded rolls and
// their limits, the life-lost flash, pause and game over, and a whole level.

#include <functional>

#include "game/enemies.h"
#include "game/levels.h"
#include "game/player.h"
#include "game/text_sprites.h"
#include "gameplay_fixture.h"

namespace grostan {
namespace {

class GameFrame : public test::Gameplay {
protected:
    void SetUp() override {
        // Pictures are set before RunningLevel enters the game screen. Their 30 x 10 and 60 x 30
        // sizes are what the machine checks below rely on: a flyer at the right edge sits at 800 -
        // 30 with depth Y + 10, and a ground machine may start at -60.
        UsePictures({{"terror8_move", {30, 10}}, {"terror8_move_back", {30, 10}}, {"terror5_move", {60, 30}}});
        RunningLevel();
    }
    // Moves the virtual clock on to the first time whose seed gives the wanted
    // draws: the frame re-seeds from the clock.
    void ClockWhere(const std::function<bool(PascalRandom&)>& wanted) {
        // Searches forward one millisecond at a time and returns only once a time qualifies. Each
        // candidate gets a fresh generator seeded from that time, so the predicate consumes draws
        // in the same order the frame will.
        for (uint64_t t = g.host.NowMs();; ++t) {
            PascalRandom r;
            r.Randomize(t);
            if (wanted(r)) {
                // Moving the host clock exactly to t makes the frame's re-seed from the clock
                // reproduce the draws the predicate just accepted.
                g.host.Delay(static_cast<uint32_t>(t - g.host.NowMs()));
                return;
            }
        }
    }
    void ClockForSoldier() {
        // Mirrors the frame's draw order. The kind draw has one outcome on level 1 but still
        // consumes a value, so the later draws line up.
        ClockWhere([](PascalRandom& r) {
            r.Random(1);                              // the kind on level 1
            const bool soldier = r.Random(100) < 2;  // the soldier roll
            // With the 8-pixel-wide default soldier picture, X spans 190 to 190 + 491, and the
            // right edge stays at most 689, below 690. Depth is 410 plus a draw of 0 to 109, which
            // gives the 410..519 range checked below.
            r.Random(500 - 8);                        // its place
            r.Random(110);                            // its depth
            return soldier && r.Random(1000) >= 2;   // and no machine
        });
    }
};

TEST_F(GameFrame, ASoldierSpawnsWhileTheCountIsAtMostTheLimit) {
    struct Row {
        int alive;
        bool spawns;
    };
    for (const Row row : {Row{4, true}, Row{5, true}, Row{6, false}}) {
        SCOPED_TRACE(row.alive);
        // Each row starts from an empty field, so the count sees only that row's spawn.
        engine.Clear();
        // With 4 or 5 alive a soldier spawns and with 6 none does, so the limit admits a count
        // equal to it.
        form.FSoldiersAlive = row.alive;
        ClockForSoldier();
        Frame();
        EXPECT_EQ(CountOf<TTerror1>(), row.spawns ? 1 : 0);
        if (auto* soldier = FirstOf<TTerror1>()) {
            EXPECT_EQ(soldier->FKind, 1);
            EXPECT_GE(soldier->Z(), 410);
            EXPECT_LE(soldier->Z(), 519);
            EXPECT_GE(soldier->X, 190);
            EXPECT_LT(soldier->X + soldier->Width, 690);
            // The offset is the 8-pixel picture height over the scale, rounded half to even. At
            // scale 1.5 that is 8 / 1.5 = 5.33, giving 5; at 1.0 it is 8.
            EXPECT_DOUBLE_EQ(soldier->Y, soldier->Z() - RoundHalfEven(8 / soldier->FScale));
            EXPECT_EQ(soldier->FScale, soldier->Z() <= 465 ? 1.5 : 1.0);
        }
    }
}

TEST_F(GameFrame, TheSharedKindDrawChoosesTheMachine) {
    struct Row {
        int level, kindDraw;
        int wantKind;
        bool flyer;
    };
    // Each row is level, kind draw, expected kind and flyer. The draw is over min(level, 4) kinds,
    // so draw 3, which gives the flying kind 8, is possible only from level 4, and level 9 chooses
    // among the same four.
    const Row rows[] = {{1, 0, 5, false}, {3, 2, 7, false}, {4, 3, 8, true}, {9, 3, 8, true}, {9, 1, 6, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        engine.Clear();
        form.FLevel = row.level;
        form.Play.SpawnChance = row.level == 1 ? 2.0 : 2.9;
        form.FVehiclesAlive = form.Play.MaxVehicles;
        const int levelKinds = std::min(row.level, 4);
        ClockWhere([&](PascalRandom& r) {
            // Unlike the soldier case, no place or depth draws are consumed here: with the soldier
            // roll at 3 or more and the machine roll under 2, the frame makes a machine and no
            // soldier, as the count at the end of the row checks.
            return r.Random(levelKinds) == row.kindDraw && r.Random(100) >= 3 && r.Random(1000) < 2;
        });
        Frame();
        auto* machine = FirstOf<TTerror>();
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->FKind, row.wantKind);
        EXPECT_EQ(dynamic_cast<TTerror_Vert*>(machine) != nullptr, row.flyer);
        if (row.flyer) {
            EXPECT_TRUE(machine->X == 0 || machine->X == 800 - 30);
            EXPECT_GE(machine->Y, 65);
            EXPECT_EQ(machine->Z(), machine->Y + 10);
        } else {
            // The three starts are the right edge and, on the left, minus the width of an 8-pixel
            // or a 60-pixel machine picture.
            EXPECT_TRUE(machine->X == 800 || machine->X == -8 || machine->X == -60);
            EXPECT_GE(machine->Z(), 310);
            EXPECT_LE(machine->Z(), 369);
        }
        EXPECT_EQ(CountOf<TTerror1>(), 0);
    }
}

TEST_F(GameFrame, TheIntroShowsNoCountersAndSpawnsNothing) {
    form.Play.LevelIntro = true;
    ClockForSoldier();
    Frame();
    EXPECT_EQ(CountOf<TTerror>(), 0);
    EXPECT_EQ(CountOf<Cifra>(), 0);
    EXPECT_EQ(CountOf<Patrontag>(), 0);

    form.Play.LevelIntro = false;
    // A level-begin word placed by hand. The next frame outside the intro shows the counters and
    // leaves no TBegin on the field.
    NewSprite<Word_Level_begin>(&engine);
    Frame();
    EXPECT_GT(CountOf<Cifra>(), 0);
    EXPECT_EQ(CountOf<Patrontag>(), 1);
    EXPECT_EQ(CountOf<Cifra_Lifes>(), 1);
    EXPECT_EQ(CountOf<TBegin>(), 0);
}

TEST_F(GameFrame, ALostLifeFlashesTheWholeFrameOnce) {
    Surface& surface = form.DXDraw.GetSurface();
    // The flag is consumed by one frame, and that frame alone is painted full: the next frame's
    // corner pixel is back to 0.
    form.Play.LifeLost = true;
    Frame();
    EXPECT_FALSE(form.Play.LifeLost);
    EXPECT_TRUE(Played("player_dead"));
    EXPECT_EQ(surface.PixelAt(0, 0), 255);
    EXPECT_EQ(surface.PixelAt(799, 599), 255);
    Frame();
    EXPECT_EQ(surface.PixelAt(799, 599), 0);
}

TEST_F(GameFrame, APausedFrameMovesOnlyTheCrosshair) {
    form.CreatePlayerSprites();
    auto* soldier = NewSprite<TTerror1>(&engine, 1, 1.0, 190, 400, 420);
    form.GamePause.Checked = true;
    form.Shell.MouseX = 300;
    // The clock is set so an unpaused frame would spawn a soldier; the soldier count stays at 1
    // because the pause skips spawning.
    ClockForSoldier();
    Frame();
    EXPECT_DOUBLE_EQ(soldier->X, 190);
    // The crosshair is centred on the pointer: 300 minus half of its 8-pixel default picture is
    // 296.
    EXPECT_DOUBLE_EQ(FirstOf<Pricel_prosto>()->X, 296);
    EXPECT_EQ(CountOf<TTerror1>(), 1);
    EXPECT_EQ(CountOf<Cifra>(), 0);
}

TEST_F(GameFrame, TheLeaveGameQuestionDuringTheIntroHasNoCrosshairToMove) {
    form.Play.LevelIntro = true;
    form.GameMainExit.Checked = true;
    EXPECT_NO_THROW(Frame());
}

TEST_F(GameFrame, TheLastLifeLostEndsTheGameEvenWhenPaused) {
    form.TimerLevel.SetEnabled(true);
    form.GamePause.Checked = true;
    // The pending game over is handled even with the pause checked, and it stops the level timer.
    form.Play.GameOverPending = true;
    Frame();
    EXPECT_EQ(form.FScreen, gsGameOver);
    EXPECT_FALSE(form.TimerLevel.Enabled());
}

// Level 1 from the menu's start to level 2, in virtual time, the player
// shooting all the while.
TEST(WholeLevel, LevelOneRunsToLevelTwo) {
    test::HeadlessGame g;
    TMainForm& form = g.form;
    form.SetScreen(gsGame);
    const uint64_t start = g.host.NowMs();
    PascalRandom aim;
    aim.RandSeed = 7;
    int shots = 0;
    // The 40000 ms cap ends the loop if level 2 never comes. Seeding the aim with 7 makes every
    // run fire the same shots.
    while (form.FLevel == 1 && g.host.NowMs() < start + 40000) {
        g.Run(90);
        if (!form.Play.LevelIntro) {
            form.Shell.MouseX = aim.Random(800);
            form.Shell.MouseY = aim.Random(600);
            form.Shoot(form.Shell.MouseX, form.Shell.MouseY);
            ++shots;
        }
        // Any screen change, such as a game over, stops the test at once.
        ASSERT_EQ(form.FScreen, gsGame);
    }
    EXPECT_EQ(form.FLevel, 2);
    EXPECT_EQ(form.FScene, 2);
    EXPECT_TRUE(form.Play.LevelIntro);
    EXPECT_EQ(form.Play.LevelTimeLeft, 59);
    EXPECT_EQ(form.FSoldiersAlive, 0);
    EXPECT_GT(shots, 300);
    EXPECT_GT(form.FLives, 0);
}

}  // namespace
}  // namespace grostan
