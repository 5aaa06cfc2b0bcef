// Tables that pin rules a one-line change could break without any other
// test noticing: each enemy kind's numbers, sounds and speed, the rolls that
// stop a walk, what leaving each screen tears down, and which simple screens
// clear the surface before drawing.

#include <cmath>
#include <filesystem>

#include "game/enemies.h"
#include "gameplay_fixture.h"

namespace grostan {
namespace {

using test::SeedWhere;

class Pinned : public test::Gameplay {
protected:
    void SetUp() override {
        UsePictures({{"terror1_fight", {20, 10, 10, 10}}, {"terror5_fight", {20, 10, 10, 10}}});
        RunningLevel();
    }
};

// The eight kinds as the game's design fixes them.
TEST_F(Pinned, EachEnemyKindHasItsNumbersSoundsAndSpeed) {
    struct Row {
        int kind;
        int hitPoints, damage;
        double animFactor;
        int score;
        double speed;           // pixels per walking frame
        int landingFrame;       // the animation frame a shot lands on
        const char* shotSound;
        bool alsoFourteen;      // kind 5 follows its shot with "14"
    };
    const Row rows[] = {
        {1, 1, 1, 0.5, 10, 1, 0, "1", false},        {2, 2, 2, 1.0 / 3, 20, 1, 0, "3", false},
        {3, 5, 3, 1.0, 40, 1, 0, "5", false},        {4, 10, 4, 1.0 / 3, 70, 1, 0, "6", false},
        {5, 20, 6, 0.2, 50, 2, 1, "7", true},        {6, 20, 8, 0.5, 80, 2, 1, "7", false},
        {7, 12, 7, 0.5, 30, 2, 1, "1", false},       {8, 35, 12, 0.5, 100, 1, 0, "5", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        engine.Clear();
        Quiet();
        TTerror* e = row.kind <= 4   ? static_cast<TTerror*>(NewSprite<TTerror1>(&engine, row.kind, 1.0, 400, 300, 400))
                     : row.kind <= 7 ? static_cast<TTerror*>(NewSprite<TTerror2>(&engine, row.kind, 1.0, 400, 300, 400))
                                     : static_cast<TTerror*>(NewSprite<TTerror_Vert>(&engine, row.kind, 1.0, 400, 100, 120));
        EXPECT_EQ(e->FHitPoints, row.hitPoints);
        EXPECT_EQ(e->FDamage, row.damage);
        EXPECT_DOUBLE_EQ(e->FAnimFactor, row.animFactor);
        EXPECT_EQ(e->FScoreValue, row.score);
        EXPECT_DOUBLE_EQ(e->AnimRate, 0.015 * row.animFactor);

        // One walking step early in the walk (no roll can stop it yet).
        const double x = e->X;
        e->MoveStep(16);
        EXPECT_DOUBLE_EQ(std::abs(e->X - x), row.speed);

        // An armed shot landing on its frame.
        Quiet();
        form.FHealth = 100;
        e->FShotPending = true;
        e->AnimFrame = row.landingFrame;
        e->FiringCheck(row.landingFrame);
        EXPECT_EQ(form.FHealth, 100 - row.damage);
        EXPECT_TRUE(Played(row.shotSound));
        EXPECT_EQ(Played("14"), row.alsoFourteen);
    }
}

// A walk stops on a 1-in-N roll, and only after a hundred steps of walking.
TEST_F(Pinned, AWalkStopsOnItsOneInNRollAfterAHundredSteps) {
    struct Row {
        int kind;
        int n;  // 1 in n
    };
    for (const Row row : {Row{1, 30}, Row{4, 30}, Row{5, 20}, Row{6, 20}, Row{7, 20}, Row{8, 30}}) {
        SCOPED_TRACE(row.kind);
        const auto make = [&] {
            engine.Clear();
            return row.kind <= 4 ? static_cast<TTerror*>(NewSprite<TTerror1>(&engine, row.kind, 1.0, 400, 300, 400))
                   : row.kind <= 7
                       ? static_cast<TTerror*>(NewSprite<TTerror2>(&engine, row.kind, 1.0, 400, 300, 400))
                       : static_cast<TTerror*>(NewSprite<TTerror_Vert>(&engine, row.kind, 1.0, 400, 100, 120));
        };
        const auto stopped = [](TTerror* e) { return !e->FWalking || e->FTurning; };
        // The stop roll is the step's first draw. The seeds tell 1 in 20 from 1 in 30.
        const uint32_t hit = SeedWhere([&](PascalRandom& r) {
            PascalRandom wider = r;
            return r.Random(row.n) == 0 && (row.n == 30 || wider.Random(30) != 0);
        });
        const uint32_t miss = SeedWhere([&](PascalRandom& r) {
            PascalRandom narrower = r;
            return r.Random(row.n) != 0 && (row.n == 20 || narrower.Random(20) == 0);
        });
        TTerror* e = make();
        e->FStateTime = 10.05;  // the 101st step
        form.Rand.RandSeed = hit;
        e->MoveStep(16);
        EXPECT_TRUE(stopped(e)) << "a winning roll after a hundred steps stops the walk";

        e = make();
        e->FStateTime = 10.05;
        form.Rand.RandSeed = miss;
        e->MoveStep(16);
        EXPECT_FALSE(stopped(e)) << "a losing roll walks on";

        e = make();
        e->FStateTime = 9.85;  // the 100th step: too early whatever the roll
        form.Rand.RandSeed = hit;
        e->MoveStep(16);
        EXPECT_FALSE(stopped(e));
    }
}

// What leaving each screen undoes.
TEST(Teardown, LeavingEachScreenUndoesWhatItSetUp) {
    struct Row {
        TGameScreen screen;
        bool stopsTimersAndSounds;  // the game screen's clock, intro and burst timers, every sound
        bool writesConfig;
        bool unchecksEditing;
        bool playsAfterPause;
        bool stopsTimer1;  // the one-shot delay of the screen: the splash's and the game over's too
    };
    const Row rows[] = {
        {gsSplash, false, false, false, false, true},   {gsMainMenu, false, false, false, false, false},
        {gsHelp, false, false, false, false, false},    {gsGame, true, false, false, false, true},
        {gsOptions, false, true, true, false, false},   {gsHighScores, false, true, false, false, false},
        {gsExitConfirm, false, true, false, true, false}, {gsGameOver, false, true, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.screen));
        test::HeadlessGame g;
        TMainForm& f = g.form;
        f.SetScreen(row.screen);
        for (TTimer* t : {&f.TimerLevel, &f.Timer1, &f.Timer2, &f.Timer3}) t->SetEnabled(true);
        f.GamegoEdit.Checked = true;
        f.GameEnterName.Checked = true;
        f.GameSendResult.Checked = true;
        f.GameClearHighScore.Checked = true;
        f.PlaySound("dollar");
        std::filesystem::remove("Config.cfg");
        f.StopSound("after_pause", 0);
        f.LeaveScreen();
        EXPECT_EQ(f.SpriteEngine.SpriteCount, 0);
        EXPECT_EQ(f.TimerLevel.Enabled(), !row.stopsTimersAndSounds);
        EXPECT_EQ(f.Timer1.Enabled(), !row.stopsTimer1);
        EXPECT_EQ(f.Timer2.Enabled(), !row.stopsTimersAndSounds);
        EXPECT_EQ(f.Timer3.Enabled(), !row.stopsTimersAndSounds);
        EXPECT_EQ(f.DXWaveList.Find("dollar").Sounding() > 0, !row.stopsTimersAndSounds);
        if (row.screen == gsGame) EXPECT_TRUE(f.Menus.RestartMenuMusic);
        EXPECT_EQ(std::filesystem::exists("Config.cfg"), row.writesConfig);
        EXPECT_EQ(f.GamegoEdit.Checked, !row.unchecksEditing);
        EXPECT_EQ(f.GameEnterName.Checked, row.screen != gsGameOver);
        EXPECT_EQ(f.GameSendResult.Checked, row.screen != gsGameOver);
        EXPECT_EQ(f.GameClearHighScore.Checked, row.screen != gsHighScores);
        EXPECT_EQ(f.DXWaveList.Find("after_pause").Sounding() > 0, row.playsAfterPause);
    }
}

// Help, the high-score table and the quit question clear the surface before
// drawing; the splash and the main menu draw over what is there.
TEST(SimpleFrames, OnlySomeScreensClearTheSurfaceFirst) {
    struct Row {
        TGameScreen screen;
        void (TMainForm::*frame)();
        bool fills;
    };
    const Row rows[] = {
        {gsSplash, &TMainForm::SplashFrame, false},           {gsMainMenu, &TMainForm::MainMenuFrame, false},
        {gsHelp, &TMainForm::HelpFrame, true},                {gsHighScores, &TMainForm::HighScoresFrame, true},
        {gsExitConfirm, &TMainForm::ExitConfirmFrame, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.screen));
        test::HeadlessGame g;
        g.form.SetScreen(row.screen);
        g.form.SpriteEngine.Clear();  // nothing to draw: only a fill can change the pixel
        Surface& s = g.form.DXDraw.GetSurface();
        s.FillRect({10, 10, 11, 11}, 0x4321);
        (g.form.*row.frame)();
        EXPECT_EQ(s.PixelAt(10, 10), row.fills ? 0 : 0x4321);
    }
}

}  // namespace
}  // namespace grostan
