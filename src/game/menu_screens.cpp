// Entry routines and frame handlers of the splash and menu screens.

#include "game/main_form.h"

namespace grostan {

void TMainForm::CreateTiledBackground(const char* picture, int z) {
    auto* background = NewSprite<TBackgroundSprite>(&SpriteEngine);
    background->SetMapSize(1, 1);
    background->Image = &ImageList.FindPicture(picture);
    background->Tile = true;
    background->SetZ(z);
}

void TMainForm::EnterSplash() {
    RestartMenuMusic = false;
    PlayMusic("1");
    CreateTiledBackground("Splash Screen", 0);
    Timer1.SetEnabled(true);
    SplashAdvertisingStep();
}

// The menu screens' pictures, highlights and pointers land with the menus;
// until then these screens show an empty surface and keep their rules.
void TMainForm::EnterMainMenu() {
    if (RestartMenuMusic) PlayMusic("1");
    RestartMenuMusic = false;
    HelpPage = 1;
}
void TMainForm::EnterHelp() {}
void TMainForm::EnterOptions() { GamegoEdit.Checked = false; }
void TMainForm::EnterHighScores() {
    if (RestartMenuMusic) PlayMusic("1");
    RestartMenuMusic = false;
}
void TMainForm::EnterExitConfirm() { PlaySound("pause"); }
void TMainForm::EnterGameOver() {
    SpriteEngine.Clear();
    PlayMusic("3");
    Timer1.SetEnabled(false);
    Timer1.SetEnabled(true);
    Timer1.SetInterval(5000);
}

void TMainForm::OptionsFrame() { SimpleFrame(true); }
void TMainForm::GameOverFrame() { SimpleFrame(true); }

}  // namespace grostan
