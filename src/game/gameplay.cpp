// The game screen: new game, level changes, the intro timers, the level
// clock and the per-frame work (counters, spawning, flash, game over).

#include <algorithm>
#include <cmath>

#include "assets/asset_names.h"
#include "game/enemies.h"
#include "assets/layout.h"
#include "game/levels.h"
#include "game/main_form.h"
#include "game/player.h"
#include "game/text_sprites.h"

namespace grostan {

// Puts every counter back to level one. The clock starts at 29, which is what NextLevel's 30 *
// FLevel - 1 gives for level 1, and the vehicle cap is 5 / 3 = 1 by integer division. The intro
// waits are cleared before the scene is built.
void TMainForm::StartNewGame() {
    StopMusic();
    PlayMusic("2");
    Play.LevelTimeLeft = 29;
    Play.LevelIntro = true;
    Play.SingleShotMode = true;
    FLevel = 1;
    FScore = 0;
    FLives = 3;
    FHealth = 100;
    Play.MaxSoldiers = 5;
    Play.MaxVehicles = Play.MaxSoldiers / 3;
    Play.SpawnChance = 2.0;
    Play.ShotDamage = 1;
    Play.ColonShown = false;
    ClearIntroWaits();
    BuildScene1();
}

void TMainForm::ClearIntroWaits() {
    Play.IntroAwaitNumber = false;
    Play.IntroAwaitFight = false;
    Play.IntroAwaitStart = false;
}

// Scales tanh of (n - 1) * Step + Offset, so a value climbs fast over the first levels, then
// flattens below Scale. NextLevel passes FLevel - 1, so at level 2 n is 1 and the argument is just
// Offset: tanh(0.5) * 5 is about 2.31.
double TMainForm::LevelCurve(int n, double Step, double Offset, double Scale) {
    const long double arg = static_cast<long double>(n - 1) * Step + Offset;
    return static_cast<double>(std::tanh(arg) * Scale);
}

void TMainForm::NextLevel() {
    StopSound("all", 0);
    // A burst of fire still running must not end the next intro early.
    Timer1.SetEnabled(false);
    ClearIntroWaits();
    Play.LevelIntro = true;
    FLevel = FLevel + 1;
    // Levels 2 to 4 take their own scenes in turn. From level 5 on, one of the four is drawn at
    // random, and the draw repeats while it equals FScene.
    switch (FLevel) {
        case 2: BuildScene2(); break;
        case 3: BuildScene3(); break;
        case 4: BuildScene4(); break;
        default: {
            int r = 0;
            do {
                r = Rand.Random(4);
            } while (r + 1 == FScene);  // never the same scene twice in a row
            BuildScene(*this, r + 1);
            break;
        }
    }
    TimerLevel.SetEnabled(false);
    // Each level allows 30 more ticks than the last: level 2 gets 59, level 3 gets 89.
    Play.LevelTimeLeft = 30 * FLevel - 1;
    // Level 2 gives 2.31 + 5 = 7.31, which truncates to 7 soldiers and 7 / 3 = 2 vehicles. Level 3
    // gives about 7.69, still 7.
    Play.MaxSoldiers = Trunc(LevelCurve(FLevel - 1, 0.1, 0.5, 5) + 5);
    Play.MaxVehicles = Play.MaxSoldiers / 3;
    // With Step 1 this grows faster: about 2.46 at level 2 and 2.91 at level 3, nearing 3.
    Play.SpawnChance = LevelCurve(FLevel - 1, 1, 0.5, 1) + 2;
}

void TMainForm::BuildScene1() { BuildScene(*this, 1); }
void TMainForm::BuildScene2() { BuildScene(*this, 2); }
void TMainForm::BuildScene3() { BuildScene(*this, 3); }
void TMainForm::BuildScene4() { BuildScene(*this, 4); }

// Each tick takes one from the level time and removes every Cifra_prefix sprite. The colon returns
// only on every other tick, so it blinks.
void TMainForm::TimerLevelTimer() {
    Play.LevelTimeLeft = Play.LevelTimeLeft - 1;
    KillAllOf<Cifra_prefix>(SpriteEngine);
    Play.ColonShown = !Play.ColonShown;
    if (Play.ColonShown) NewSprite<Cifra_prefix>(&SpriteEngine);
}

// Second intro step. The number wait ends and the fight wait begins. Levels above 10 show their
// number but have no spoken word. The method then hands over from Timer2 to Timer3.
void TMainForm::Timer2Timer() {
    static const char* const kNumberWords[] = {"one", "two",   "three", "four", "five",
                                               "six", "seven", "eight", "nine", "ten"};
    Play.IntroAwaitNumber = false;
    Play.IntroAwaitFight = true;
    WriteText(std::to_string(FLevel), 1.0, layout::kLevelNumberX, layout::kLevelNumberY);
    if (FLevel >= 1 && FLevel <= 10) PlaySound(kNumberWords[FLevel - 1]);
    Timer2.SetEnabled(false);
    Timer3.SetEnabled(true);
}

void TMainForm::Timer3Timer() {
    NewSprite<TFight>(&SpriteEngine);
    Timer3.SetEnabled(false);
    Play.IntroAwaitFight = false;
}

void TMainForm::CreatePlayerSprites() {
    NewSprite<TPlayerSprite>(&SpriteEngine);
    NewSprite<Pricel_prosto>(&SpriteEngine);
}

namespace {

void SpawnSoldier(TMainForm& form, int kind) {
    const TPictureCollectionItem& move = form.ImageList.FindPicture(assets::EnemyPicture(kind, "_move"));
    const int d = form.Rand.Random(500 - move.PatternWidth());
    const double x = 190 + d;
    const int f = form.Rand.Random(110);
    const double scale = f <= 55 ? 1.5 : 1.0;  // the far half of the band holds smaller figures
    const int z = layout::kSoldierFeetMin + f;
    const double y = z - RoundHalfEven(move.PatternHeight() / scale);
    NewSprite<TTerror1>(&form.SpriteEngine, kind, scale, x, y, z);
}

void SpawnFlyer(TMainForm& form) {
    const TPictureCollectionItem& move = form.ImageList.FindPicture(assets::EnemyPicture(8, "_move"));
    const double x = form.Rand.Random(2) == 0 ? 0 : layout::kScreenWidth - move.PatternWidth();
    const int h = form.Rand.Random(100);
    const double y = layout::kFlyerTopMin + h;
    const int z = move.PatternHeight() + layout::kFlyerTopMin + h;
    NewSprite<TTerror_Vert>(&form.SpriteEngine, 8, 1.0, x, y, z);
}

void SpawnVehicle(TMainForm& form, int kind) {
    const TPictureCollectionItem& move = form.ImageList.FindPicture(assets::EnemyPicture(kind, "_move"));
    // Starts wholly off screen, just past the left or right edge, with its bottom 0 to 59 below
    // kVehicleBottomMin.
    const double x = form.Rand.Random(2) == 0 ? -move.PatternWidth() : layout::kScreenWidth;
    const int h = form.Rand.Random(60);
    const int z = layout::kVehicleBottomMin + h;
    const double y = z - move.PatternHeight();
    NewSprite<TTerror2>(&form.SpriteEngine, kind, 1.0, x, y, z);
}

// Looks only at direct children and returns the first match, or null.
TSprite* FirstCrosshair(TSprite& root) {
    for (int i = 0; i < root.ChildCount(); ++i)
        if (auto* crosshair = dynamic_cast<Pricel_prosto*>(root.Child(i))) return crosshair;
    return nullptr;
}

}  // namespace

void TMainForm::GameFrame() {
    Surface& surface = DXDraw.GetSurface();
    if (GamePause.Checked || GameMainExit.Checked) {
        // Only the crosshair keeps following the pointer. The leave-game
        // question may open during the intro, before there is a crosshair.
        if (TSprite* crosshair = FirstCrosshair(SpriteEngine)) crosshair->MoveAll(16);
        SpriteEngine.SweepDead();
        surface.Fill(0);
        if (FNextScreen == gsNone) SpriteEngine.DrawAll();
    } else {
        SpriteEngine.MoveAll(16);
        SpriteEngine.SweepDead();
        surface.Fill(0);
        if (FNextScreen == gsNone) SpriteEngine.DrawAll();
        if (!Play.LevelIntro) {
            ShowTime();  // first: it removes every digit, so digits written before it would vanish
            ShowLives();
            ShowHealth();
            ShowFireMode();
            ShowLevel();
            ShowScore(layout::kScoreCenterX, layout::kScoreY, "cifra");
            KillAllOf<TBegin>(SpriteEngine);
            Rand.Randomize(HostWindow.NowMs());

            // kind runs from 1 to min(FLevel, 4), so level 1 spawns only kind 1. With SpawnChance
            // 2.46 a soldier needs c in 0..2, three chances in a hundred per frame. A spawn is
            // allowed while the count is at most the cap, so the count can reach the cap plus one.
            const int kind = Rand.Random(std::min(FLevel, 4)) + 1;
            const int c = Rand.Random(100);
            if (c < Play.SpawnChance && FSoldiersAlive <= Play.MaxSoldiers) SpawnSoldier(*this, kind);
            const int e = Rand.Random(1000);
            if (e < Play.SpawnChance && FVehiclesAlive <= Play.MaxVehicles) {
                // Kind 4 sends the flyer (picture 8); kinds 1 to 3 send vehicles 5 to 7.
                if (kind == 4)
                    SpawnFlyer(*this);
                else
                    SpawnVehicle(*this, kind + 4);
            }

            // The flag is consumed once, and the fill after drawing gives a one-frame flash.
            if (Play.LifeLost) {
                Play.LifeLost = false;
                PlaySound("player_dead");
                surface.FillRect(TRect{0, 0, surface.Width(), surface.Height()}, 255);
            }
        }
    }
    // This check sits outside both branches, so game over also takes effect while paused or while
    // the question is open.
    if (Play.GameOverPending) {
        SetScreen(gsGameOver);
        TimerLevel.SetEnabled(false);
    }
}

}  // namespace grostan
