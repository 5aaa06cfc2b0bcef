/*
 * Runs each enemy as a small walking/fighting state machine. The TTerror constructor copies the
 * kind's stats from EnemyKinds, sets patrol limits by kind and flips itself into walking.
 * SwitchState toggles the two states and resets the picture and animation each time. Each step a
 * subclass's MoveStep updates cover through CoverTest and ages FStateTime. It then uses Roll to
 * decide whether to turn, switch state or fire. FiringCheck and ShotLands take the player's health
 * and lives. OnHit records the first scenery sprite touched as cover, and CoverTest uses that to
 * mark the enemy hidden.
 */
#include "game/enemies.h"

#include <cmath>

#include "assets/asset_names.h"
#include "game/levels.h"
#include "game/main_form.h"

namespace grostan {

namespace {

// Kinds 1 and 7, and any kind not listed, fall to the default sound.
const char* ShotSound(int kind) {
    switch (kind) {
        case 2: return "3";
        case 3: return "5";
        case 4: return "6";
        case 5:
        case 6: return "7";
        case 8: return "5";
        default: return "1";  // kinds 1 and 7
    }
}

// Only vehicles and the flyer have an engine loop. Soldiers get nullptr, so the constructor plays
// nothing for them.
const char* EngineSound(int kind) {
    switch (kind) {
        case 5: return "tank_move";
        case 6:
        case 7: return "truc_move";
        case 8: return "vert_move";
        default: return nullptr;
    }
}

}  // namespace

TTerror::TTerror(TSprite* parent, int Kind, double Scale, double X_, double Y_, int Z_) : TImageSprite(parent) {
    FKind = Kind;
    // An enemy spawned on the right half, with X over 400, faces left; any other enemy faces
    // right.
    if (X_ > 400) {
        FDirection = -1;
        ShowPicture("_move_back");
    } else {
        FDirection = 1;
        ShowPicture("_move");
    }
    X = X_;
    Y = Y_;
    SetZ(Z_);
    Width = Image->PatternWidth();
    Height = Image->PatternHeight();

    const TEnemyKind& row = EnemyKinds[static_cast<size_t>(Kind)];
    FHitPoints = row.HitPoints;
    FDamage = row.Damage;
    FAnimFactor = row.AnimFactor;
    FScoreValue = row.ScoreValue;
    FScale = Scale;

    // Soldiers patrol between x 190 and 690. Vehicles 5 to 7 run from fully off the left edge,
    // measured by their "_move" width, to x 800. The flyer stays between 0 and 800.
    if (Kind <= 4) {
        FRightLimit = 690;
        FLeftLimit = 190;
    } else if (Kind <= 7) {
        FRightLimit = 800;
        FLeftLimit = -MainForm->ImageList.FindPicture(Picture("_move")).PatternWidth();
    } else {
        FRightLimit = 800;
        FLeftLimit = 0;
    }

    FStateTime = 0;
    FWalking = false;
    // The state starts as fighting so that the SwitchState call below flips it to walking.
    FFighting = true;
    FTurning = false;
    FHidden = false;
    FMayTurn = Kind <= 4 || Kind == 8;
    FCoverContacts = 0;
    SwitchState();  // starts walking
    FCover = TRect{};
    FShotPending = false;

    // Soldier and vehicle counters are kept on the form. TTerror2 lowers the vehicle count when it
    // leaves the screen.
    if (Kind <= 4)
        ++MainForm->FSoldiersAlive;
    else
        ++MainForm->FVehiclesAlive;
    if (const char* engine = EngineSound(Kind)) MainForm->PlaySound(engine);
    PixelCheck = true;
}

std::string TTerror::Picture(const char* suffix) const { return assets::EnemyPicture(FKind, suffix); }

void TTerror::ShowPicture(const char* suffix) { Image = &MainForm->ImageList.FindPicture(Picture(suffix)); }

void TTerror::SwitchState() {
    // Walking and fighting are always opposite, so toggling both swaps the state.
    FWalking = !FWalking;
    FFighting = !FFighting;
    FStateTime = 0;
    FTurning = false;
    // Soldiers use "_fight" whichever way they face; the other kinds choose by facing.
    if (FFighting) ShowPicture(FKind <= 4 || FDirection == 1 ? "_fight" : "_fight_back");
    if (FWalking) {
        if (FMayTurn) {
            // A walker sitting on a limit turns away from it. Anywhere else it picks a direction
            // at random.
            if (X + Width == FRightLimit)
                FDirection = -1;
            else if (X == FLeftLimit)
                FDirection = 1;
            else
                FDirection = MainForm->Rand.Random(2) == 0 ? 1 : -1;
        }
        ShowPicture(FDirection == 1 ? "_move" : "_move_back");
    }
    // The animation position is kept across the switch.
    AnimFirst = 0;
    AnimFrames = Image->PatternCount();
    AnimLoop = true;
    // For example, a kind 1 soldier with factor 0.5 animates at 0.0075 frames per step.
    AnimRate = 0.015 * FAnimFactor;
}

void TTerror::OnHit(TSprite* other, bool& /*done: the pass always runs on*/) {
    // Only TMestnost scenery counts as cover, and the done flag is left untouched.
    if (!dynamic_cast<TMestnost*>(other)) return;
    ++FCoverContacts;
    // Only the first contact since the enemy was last in the open sets the shelter. CoverTest
    // zeroes the count once the enemy is out of it.
    if (FCoverContacts != 1) return;
    FCover.Left = RoundHalfEven(other->X);
    FCover.Top = RoundHalfEven(other->Y);
    FCover.Bottom = RoundHalfEven(other->Y + other->Height);
    FCoverWidth = other->Width;
}

void TTerror::DrawSelf() {
    const int left = RoundHalfEven(X), top = RoundHalfEven(Y);
    // The enemy is drawn shrunk by FScale. A 60-pixel-wide pattern at scale 2 fills 30 pixels.
    const TRect rect{left, top, left + RoundHalfEven(Width / FScale), top + RoundHalfEven(Height / FScale)};
    Image->StretchPattern(Engine->GetSurface(), rect, Trunc(AnimFrame));
}

void TTerror::CoverTest() {
    // The test point is the horizontal centre, a third of the way down from the top.
    const int px = Trunc(X + Width / 2.0);
    const int py = Trunc(Y + Height / 3.0);
    // Hidden needs the test point inside the recorded cover, and the enemy's Z below the cover's
    // bottom edge.
    FHidden = FCover.Left <= px && px < FCover.Left + FCoverWidth && FCover.Top <= py && py < FCover.Bottom &&
              Z() < FCover.Bottom;
    if (!FHidden) FCoverContacts = 0;  // the next contact records a new shelter
}

bool TTerror::Roll(int n) const { return MainForm->Rand.Random(n) < std::exp(-FStateTime); }

void TTerror::FiringCheck(int landingFrame) {
    if (RoundHalfEven(AnimFrame) != landingFrame) {
        FShotPending = true;  // armed: lands at a later check on the landing frame
        return;
    }
    TMainForm& form = *MainForm;
    // A check on the landing frame with nothing armed hurts nothing, but it still clears the flag
    // and runs ShotLands.
    if (FShotPending) {
        form.PlaySound(ShotSound(FKind));
        // Damage is the kind's table value; for example, a kind 4 shot takes 4 health.
        form.FHealth -= FDamage;
        if (FKind == 5) form.PlaySound("14");
    }
    FShotPending = false;
    ShotLands();
}

void TTerror::ShotLands() {
    TMainForm& form = *MainForm;
    // For example, health of -3 becomes 97 and one life is lost.
    if (form.FHealth <= 0) {
        form.Play.LifeLost = true;
        form.FHealth += 100;  // the overshoot carries into the next life
        form.FLives -= 1;
    }
    // Running out of lives is only flagged here, and the level timer is stopped.
    if (form.FLives < 1) {
        form.Play.GameOverPending = true;
        form.TimerLevel.SetEnabled(false);
    }
}

void TTerror::TurningStep() {
    FStateTime = 0;
    ShowPicture(FDirection == 1 ? "_razvorot" : "_razvorot_back");
    const int count = Image->PatternCount();
    // While fighting, the turn skips frame 0 of the turning picture.
    if (FFighting) {
        AnimFirst = 1;
        AnimFrames = count - 1;
    } else {
        AnimFirst = 0;
        AnimFrames = count;
    }
    AnimLoop = false;
    AnimRate = 0.015 * FAnimFactor;
    // When the one-shot sits on its last frame, SwitchState ends the turn and also clears
    // FTurning.
    if (AnimFrames - 1 == AnimFrame) SwitchState();  // the one-shot animation stopped at its end
}

void TTerror1::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    CoverTest();
    // FStateTime rises 0.1 per step, so the "> 10" guards hold only after about 100 steps in one
    // state.
    FStateTime += 0.1;
    if (FWalking) {
        X += FDirection;
        // Reaching a limit flips straight into fighting and ends the step.
        if (AtLimit()) {
            SwitchState();
            return;
        }
        // Walking stops at random only after about 100 steps, and never while hidden.
        if (Roll(30) && FStateTime > 10 && !FHidden) SwitchState();
    } else if (FFighting) {
        // A fighter at a limit goes back to walking, and the roll below still runs in the same
        // step.
        if (AtLimit()) SwitchState();
        if (Roll(10))
            FiringCheck(0);
        else if (FStateTime > 10)
            SwitchState();
    }
}

void TTerror2::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    CoverTest();
    FStateTime += 0.1;
    if (FWalking && !FTurning) {
        // Vehicles move 2 pixels a step; soldiers and the flyer move 1.
        X += 2 * FDirection;
        if (Roll(20) && FStateTime > 10 && !FHidden) {
            // Kind 7 switches state at once; the other vehicles play the turning animation first.
            if (FKind == 7)
                SwitchState();
            else
                FTurning = true;
        }
    }
    if (FTurning) TurningStep();
    if (FFighting && !FTurning) {
        if (Roll(10)) {
            FiringCheck(1);
        } else if (FStateTime > 10) {
            if (FKind == 7)
                SwitchState();
            else
                FTurning = true;
        }
    }
    // Passing either limit removes the vehicle and lowers the count. Its engine loop stops only if
    // it is the last of its kind.
    if (X >= FRightLimit || X <= FLeftLimit) {
        Kill();
        --MainForm->FVehiclesAlive;
        if (FKind == 5)
            MainForm->StopSound("tank_move", 5);
        else
            MainForm->StopSound("truc_move", 7);
    }
}

void TTerror_Vert::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    // Only the flyer runs collisions itself, and that is what feeds OnHit its cover.
    CollideAll();
    CoverTest();
    FStateTime += 0.1;
    if (FWalking && !FTurning) {
        X += FDirection;
        if (AtLimit()) SwitchState();
        if (Roll(30) && FStateTime > 10 && !FHidden) FTurning = true;
    }
    if (FTurning) TurningStep();
    if (FFighting && !FTurning) {
        // At a limit the flyer turned to firing above and turns straight back here.
        if (AtLimit()) SwitchState();
        if (Roll(10))
            FiringCheck(0);
        else if (FStateTime > 10)
            FTurning = true;
    }
}

TTerror_Dead::TTerror_Dead(TSprite* parent, int Kind, double Scale, double X_, double Y_, int Z_) : TIscr(parent) {
    PixelCheck = true;
    SetPicture(*this, assets::EnemyPicture(Kind, "_dead"));
    X = X_;
    Y = Y_;
    SetZ(Z_);
    AnimFrames = Image->PatternCount();
    AnimLoop = false;
    // The death animation plays once, at 0.01 frames per step.
    AnimRate = 0.01;
    FScale = Scale;
}

}  // namespace grostan
