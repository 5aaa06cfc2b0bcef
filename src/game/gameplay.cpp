// The game screen. The levels, enemies and shooting land with the gameplay;
// until then a new game shows its empty surface and keeps the shell's rules.

#include "game/main_form.h"

namespace grostan {

void TMainForm::StartNewGame() {
    StopMusic();
    PlayMusic("2");
    LevelTimeLeft = 29;
    LevelIntro = true;
    SingleShotMode = true;
    FLevel = 1;
    FScore = 0;
    FLives = 3;
    FHealth = 100;
}

void TMainForm::NextLevel() {
    StopSound("all", 0);
    LevelIntro = true;
    FLevel = FLevel + 1;
    TimerLevel.SetEnabled(false);
    LevelTimeLeft = 30 * FLevel - 1;
}

void TMainForm::GameFrame() {
    SpriteEngine.MoveAll(16);
    SpriteEngine.SweepDead();
    DXDraw.GetSurface().Fill(0);
    if (FNextScreen == gsNone) SpriteEngine.DrawAll();
}

void TMainForm::CreatePlayerSprites() {}
void TMainForm::TimerLevelTimer() { LevelTimeLeft = LevelTimeLeft - 1; }
void TMainForm::Timer2Timer() {}
void TMainForm::Timer3Timer() {}

}  // namespace grostan
