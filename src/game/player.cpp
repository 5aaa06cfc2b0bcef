/*
 * Draws the player's gun, its muzzle flash, the crosshair and the fire-mode sign. The pointer X
 * from MainForm->Shell picks an aiming zone, which sets both the gun's pattern and where the flash
 * appears. Shoot raises Play.ShotFired, and the gun's next MoveStep spawns the flash, applies
 * recoil and clears the flag.
 */
#include "game/player.h"

#include "assets/layout.h"
#include "game/main_form.h"

namespace grostan {

// Returns the first zone whose right edge is at or beyond mouseX. When the pointer is right of
// every edge it returns one past the last zone, so kFlash needs one entry more than kZoneMaxX.
int AimZone(int mouseX) {
    for (size_t zone = 0; zone < layout::kZoneMaxX.size(); ++zone)
        if (mouseX <= layout::kZoneMaxX[zone]) return static_cast<int>(zone);
    return static_cast<int>(layout::kZoneMaxX.size());
}

TPlayerSprite::TPlayerSprite(TSprite* parent) : TImageSprite(parent) {
    SetPicture(*this, "ak47");
    X = (layout::kScreenWidth - Width) / 2.0 + 60;
    Y = layout::kScreenHeight - Height;
    SetZ(805);
    // This clears a shot flagged before the gun existed, so the new gun shows no flash on its
    // first step.
    MainForm->Play.ShotFired = false;
}

void TPlayerSprite::DrawSelf() {
    const TMainForm& form = *MainForm;
    if (form.GamePause.Checked || form.GameMainExit.Checked) return;
    Image->DrawPattern(Engine->GetSurface(), RoundHalfEven(X), RoundHalfEven(Y), AimZone(form.Shell.MouseX));
}

void TPlayerSprite::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    TMainForm& form = *MainForm;
    // A single shot lifts the gun 5 rows for one step, and the next step without a shot puts it
    // back. Burst fire leaves it where it is.
    if (form.Play.ShotFired) {
        NewSplash(Engine);
        if (form.Play.SingleShotMode) Y -= 5;  // recoil
    } else {
        // Resting place: 5 rows lower than where the gun was built.
        Y = layout::kScreenHeight + 5 - Height;
    }
    form.Play.ShotFired = false;
}

TSplash* NewSplash(TSprite* parent) {
    auto* splash = NewSprite<TSplash>(parent);
    const layout::Placement& flash = layout::kFlash[static_cast<size_t>(AimZone(MainForm->Shell.MouseX))];
    SetPicture(*splash, std::string(flash.picture));
    splash->X = flash.X;
    splash->Y = flash.Y;
    splash->SetZ(800);
    splash->AnimFrames = splash->Image->PatternCount();
    // The animation does not loop, and TSplash::MoveStep kills every splash after its first step.
    splash->AnimLoop = false;
    splash->AnimRate = 0.02;
    return splash;
}

Pricel_prosto::Pricel_prosto(TSprite* parent) : TImageSprite(parent) {
    SetPicture(*this, "pricel");
    SetZ(804);
    AnimFrames = Image->PatternCount();
    AnimLoop = false;
    AnimRate = 0.1;
}

void Pricel_prosto::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    const TMainForm& form = *MainForm;
    const int pw = Image->PatternWidth(), ph = Image->PatternHeight();
    // Centres the pattern on the pointer, then clamps it. For example, pointer X 2 with a 40-wide
    // pattern gives -18, which becomes 1.
    X = RoundHalfEven(form.Shell.MouseX - pw / 2.0);
    Y = RoundHalfEven(form.Shell.MouseY - ph / 2.0);
    if (Y >= 480) Y = 480;  // stays above the gun, though shots may go lower
    if (X >= layout::kScreenWidth - pw) X = layout::kScreenWidth - pw;
    if (Y <= 0) Y = 1;
    if (X <= 0) X = 1;
}

Patrontag::Patrontag(TSprite* parent) : TImageSprite(parent) {
    // The picture is fixed here, so ShowFireMode replaces the sign whenever the fire mode changes.
    SetPicture(*this, MainForm->Play.SingleShotMode ? "odinoch" : "ochered");
    X = layout::kFireModeX;
    Y = layout::kFireModeY;
    SetZ(800);
}

void TMainForm::ShowFireMode() {
    KillAllOf<Patrontag>(SpriteEngine);
    NewSprite<Patrontag>(&SpriteEngine);
}

}  // namespace grostan
