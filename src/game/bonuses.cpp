/*
 * Builds the bonus sprites and the air strike. Each bonus constructor hands its picture name,
 * position and depth to PlaceBonus. A Plane enters from a random side and moves 15 pixels a step.
 * Once past a trigger column it spawns a single Roket_ into the root engine. The rocket falls
 * diagonally until it passes y 200. It then removes one rocket, destroys and scores every TTerror2
 * and TTerror_Vert, and leaves a TGotov centred on each.
 */
#include "game/bonuses.h"

#include "game/enemies.h"
#include "game/main_form.h"
#include "game/shooting.h"

namespace grostan {

namespace {

void PlaceBonus(TBonus& bonus, const char* picture, double x, double y, int z) {
    SetPicture(bonus, picture);
    bonus.X = x;
    bonus.Y = y;
    bonus.SetZ(z);
    bonus.PixelCheck = true;
}

// These look the picture up in the form's image list, so MainForm must already be set.
int PatternWidthOf(const char* picture) { return MainForm->ImageList.FindPicture(picture).PatternWidth(); }
int PatternHeightOf(const char* picture) { return MainForm->ImageList.FindPicture(picture).PatternHeight(); }

}  // namespace

Bomb::Bomb(TSprite* parent, double X_, double Y_, int Z_) : TBonus(parent) { PlaceBonus(*this, "bomb", X_, Y_, Z_); }
Med::Med(TSprite* parent, double X_, double Y_, int Z_) : TBonus(parent) { PlaceBonus(*this, "med", X_, Y_, Z_); }
Life::Life(TSprite* parent, double X_, double Y_, int Z_) : TBonus(parent) { PlaceBonus(*this, "Life", X_, Y_, Z_); }
Dollar::Dollar(TSprite* parent, double X_, double Y_, int Z_) : TBonus(parent) {
    PlaceBonus(*this, "dollar", X_, Y_, Z_);
}
Cherep::Cherep(TSprite* parent, double X_, double Y_, int Z_) : TBonus(parent) {
    PlaceBonus(*this, "Cherep", X_, Y_, Z_);
}
Artobstrel::Artobstrel(TSprite* parent, double X_, double Y_, int Z_) : TBonus(parent) {
    PlaceBonus(*this, "artobstrel", X_, Y_, Z_);
}
Ocher::Ocher(TSprite* parent, double X_, double Y_, int Z_) : TBonus(parent) { PlaceBonus(*this, "ocher", X_, Y_, Z_); }

Plane::Plane(TSprite* parent, double Y_) : TImageSprite(parent) {
    Y = Y_;
    // Depth is the plane pattern's height plus the rounded row, so a lower plane gets a larger Z.
    // For example, Y 120 with a 40-high pattern gives Z 160.
    SetZ(PatternHeightOf("plane") + RoundHalfEven(Y));
    // A coin flip picks the side. A 0 starts just off the left edge facing right with "plane_". A
    // 1 starts at x 800 facing left.
    if (MainForm->Rand.Random(2) == 0) {
        SetPicture(*this, "plane_");
        X = -PatternWidthOf("plane");
        FRight = true;
    } else {
        SetPicture(*this, "plane");
        X = 800;
        FRight = false;
    }
    FDropped = false;
    MainForm->PlaySound("plane");
}

void Plane::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    X += FRight ? 15 : -15;
    // FDropped latches after the first pass beyond x 650 going right, or below x 100 going left,
    // so each plane drops exactly one rocket.
    if (!FDropped && ((FRight && X > 650) || (!FRight && X < 100))) {
        // The rocket is spawned into the root engine rather than under the plane, 20 pixels right
        // of and below the plane's corner.
        NewSprite<Roket_>(Engine, X + 20, Y + 20, FRight);
        MainForm->PlaySound("artobstrel");
        FDropped = true;
    }
    // The plane flies on off the screen and stays until the scene goes.
}

Roket_::Roket_(TSprite* parent, double X_, double Y_, bool Right) : TImageSprite(parent) {
    FRight = Right;
    SetPicture(*this, FRight ? "roket_" : "roket");
    X = X_;
    Y = Y_;
    // Z uses the "roket" pattern height whatever direction picture was chosen.
    SetZ(PatternHeightOf("roket") + RoundHalfEven(Y));
}

void Roket_::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    X += FRight ? 3 : -3;
    Y += 3;
    // Nothing happens until the rocket is below y 200. Falling 3 pixels a step from Y 20, that
    // takes 61 steps.
    if (Y <= 200) return;

    TMainForm& form = *MainForm;
    TSprite& root = *Engine;
    // The first rocket in sprite order goes, which need not be this one: an
    // older rocket still falling is taken instead (deliberate).
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (auto* rocket = dynamic_cast<Roket_*>(root.Child(i))) {
            rocket->Kill();
            break;
        }
    }
    // The vehicle count is zeroed outright because every vehicle and the flyer is removed below
    // without counting each one down.
    form.FVehiclesAlive = 0;
    const int count = root.ChildCount();
    for (int i = 0; i < count; ++i) {
        auto* enemy = dynamic_cast<TTerror*>(root.Child(i));
        if (!enemy || !(dynamic_cast<TTerror2*>(enemy) || dynamic_cast<TTerror_Vert*>(enemy))) continue;
        // The score comes from the EnemyKinds row of the enemy's kind, not from its FScoreValue
        // copy.
        form.FScore += EnemyKinds[static_cast<size_t>(enemy->FKind)].ScoreValue;
        enemy->Kill();
        form.PlaySound(enemy->FKind == 5 ? "15" : "8");
        const TCentre at = CentreOn(*enemy, "gotov");
        NewSprite<TGotov>(&root, at.X, at.Y);
    }
    // All engine loops stop together, since no vehicle is left to keep one running.
    form.StopSound("technic", 0);
}

}  // namespace grostan
