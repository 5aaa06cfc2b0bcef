// Entry routines and frame handlers of the splash and menu screens, the help
// pages and the left-aligned digit rows of the high-score table.

#include "game/highlights.h"
#include "assets/layout.h"
#include "game/main_form.h"
#include "game/text_sprites.h"

namespace grostan {

namespace {

// A single untiled background picture at a fixed point.
void CreatePlacedBackground(TSpriteEngine& engine, const TPictureCollectionItem& picture, int x, int y, int z) {
    auto* background = NewSprite<TBackgroundSprite>(&engine);
    background->SetMapSize(1, 1);
    background->Image = &picture;
    background->Tile = false;
    background->X = x;
    background->Y = y;
    background->SetZ(z);
}

// Takes the picture and position from a layout placement.
void CreatePlacedBackground(TSpriteEngine& engine, const TDXImageList& images, const layout::Placement& place, int z) {
    CreatePlacedBackground(engine, images.FindPicture(std::string(place.picture)), place.X, place.Y, z);
}

}  // namespace

// Tiled over the whole surface; menus pass -1 so placed panels at 0 lie on top.
void TMainForm::CreateTiledBackground(const char* picture, int z) {
    auto* background = NewSprite<TBackgroundSprite>(&SpriteEngine);
    background->SetMapSize(1, 1);
    background->Image = &ImageList.FindPicture(picture);
    background->Tile = true;
    background->SetZ(z);
}

// Timer1 is armed before the advertising step runs.
void TMainForm::EnterSplash() {
    Menus.RestartMenuMusic = false;
    PlayMusic("1");
    CreateTiledBackground("Splash Screen", 0);
    Timer1.SetEnabled(true);
    SplashAdvertisingStep();
}

// Music restarts only when flagged, and the help page goes back to 1, so help always opens on its
// first page.
void TMainForm::EnterMainMenu() {
    if (Menus.RestartMenuMusic) PlayMusic("1");
    Menus.RestartMenuMusic = false;
    Menus.HelpPage = 1;
    NewSprite<Pricel>(&SpriteEngine);
    CreateTiledBackground("menu", 0);
}

// Page is 1-based. Clearing the engine here removes every sprite, so callers add their backgrounds
// afterwards.
void TMainForm::BuildHelpPage(int page) {
    SpriteEngine.Clear();
    NewSprite<Pricel>(&SpriteEngine);
    const layout::Placement& small = layout::kHelpSmall[static_cast<size_t>(page - 1)];
    auto* picture = NewSprite<TImageSprite>(&SpriteEngine);
    SetPicture(*picture, std::string(small.picture));
    picture->X = small.X;
    picture->Y = small.Y;
    picture->SetZ(0);
}

// Order matters: BuildHelpPage clears the engine, then the tiled background (-1), the panel (0)
// and the page text (1) are stacked on it.
void TMainForm::EnterHelp() {
    BuildHelpPage(Menus.HelpPage);
    CreateTiledBackground("fon_all", -1);
    CreatePlacedBackground(SpriteEngine, ImageList, layout::kFonHelp, 0);
    // The page text lies over the buttons' highlights (they come later at the same depth).
    const auto& pages = Input.Touch ? layout::kHelpPageTouch : layout::kHelpPage;
    CreatePlacedBackground(SpriteEngine, ImageList.FindPicture(std::string(pages[Menus.HelpPage - 1u])),
                           layout::kHelpPageX, layout::kHelpPageY, 1);
}

// GamegoEdit is cleared first so that GamegoEditClick, called for an empty field, starts from a
// known state.
void TMainForm::EnterOptions() {
    NewSprite<Pricel>(&SpriteEngine);
    CreateTiledBackground("fon_all", -1);
    CreatePlacedBackground(SpriteEngine, ImageList, layout::kFonOptions, 0);
    GamegoEdit.Checked = false;
    if (Edit1.Text.empty()) GamegoEditClick();  // an empty field opens ready for typing
    FAddText = Edit1.Text;
    WriteText(FAddText, 1, layout::kOptionsTextX, layout::kOptionsTextY);
}

void TMainForm::EnterHighScores() {
    if (Menus.RestartMenuMusic) PlayMusic("1");
    Menus.RestartMenuMusic = false;
    NewSprite<Pricel>(&SpriteEngine);
    CreateTiledBackground("fon_all", -1);
    CreatePlacedBackground(SpriteEngine, ImageList, layout::kFonHighScores, 0);
    // Ten rows: each row gets its score digits, then its name, at the same row height.
    for (size_t row = 0; row < HighScores.size(); ++row)
        WriteNumber(HighScores[row].Score, layout::kHighScoreScoreX, layout::kHighScoreRowY[row], "Health_",
                    layout::kHighScoreScale);
    for (size_t row = 0; row < HighScores.size(); ++row)
        WriteText(HighScores[row].Name, layout::kHighScoreScale, layout::kHighScoreNameX, layout::kHighScoreRowY[row]);
}

void TMainForm::EnterExitConfirm() {
    NewSprite<Pricel>(&SpriteEngine);
    CreateTiledBackground("SceneExit", -1);
    PlaySound("pause");
}

// Disabling then enabling restarts Timer1 before its 5000 ms interval is set.
void TMainForm::EnterGameOver() {
    SpriteEngine.Clear();
    CreateTiledBackground("bgGameOver", -1);
    PlayMusic("3");
    Timer1.SetEnabled(false);
    Timer1.SetEnabled(true);
    Timer1.SetInterval(5000);
}

// Lays out digits left to right from X, advancing by pattern width divided by Scale. With a
// 20-pixel pattern and Scale 2, the value 305 makes Health_3, Health_0 and Health_5 at X, X+10 and
// X+20.
void TMainForm::WriteNumber(int Value, int X, int Y, const std::string& Prefix, double Scale) {
    std::vector<int> digits;
    SplitDigits(Value, digits);
    double pen = X;
    for (const int d : digits) {
        const auto* digit = NewSprite<Cifra>(&SpriteEngine, Prefix + static_cast<char>('0' + d), Scale, pen, Y);
        pen += digit->Image->PatternWidth() / Scale;
    }
}

void TMainForm::OptionsFrame() {
    SpriteEngine.MoveAll(16);
    SpriteEngine.SweepDead();
    DXDraw.GetSurface().Fill(0);
    // Letter sprites are removed every frame and rebuilt from FAddText, so the field never shows
    // stale letters.
    KillAllOf<Bukva>(SpriteEngine);
    WriteText(FAddText, 1, layout::kOptionsTextX, layout::kOptionsTextY);
    // A pending screen change skips drawing and leaves the option marks as they are.
    if (FNextScreen != gsNone) return;
    SpriteEngine.DrawAll();
    // Copied after drawing: what is shown lags one frame behind what is typed.
    FAddText = Edit1.Text;
    // Likewise the marks made now are first drawn by the next frame.
    KillAllOf<TMenu>(SpriteEngine);
    if (GameFullScreen.Checked)
        NewSprite<Options_full_screen>(&SpriteEngine);
    else
        NewSprite<Options_window_mode>(&SpriteEngine);
    if (GameSound.Checked)
        NewSprite<Options_sound_on>(&SpriteEngine);
    else
        NewSprite<Options_sound_off>(&SpriteEngine);
    if (GameMusic.Checked)
        NewSprite<Options_music_on>(&SpriteEngine);
    else
        NewSprite<Options_music_off>(&SpriteEngine);
}

void TMainForm::GameOverFrame() {
    SpriteEngine.MoveAll(16);
    SpriteEngine.SweepDead();
    DXDraw.GetSurface().Fill(0);
    // Unlike the options field, the name is copied from Edit2 before drawing, so it shows without
    // a frame's lag.
    if (GameEnterName.Checked) {
        KillAllOf<Bukva>(SpriteEngine);
        FPlayerName = Edit2.Text;
        WriteText(FPlayerName, 1, layout::kPlayerNameX, layout::kPlayerNameY);
    }
    if (FNextScreen == gsNone) SpriteEngine.DrawAll();
}

}  // namespace grostan
