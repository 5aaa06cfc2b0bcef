#pragma once
// Enemies: foot soldiers (kinds 1-4) patrol the ground band, vehicles (5-7)
// cross the screen, the flyer (8) patrols the sky. All hurt the player only
// by shots that land while they stand firing.

#include <array>
#include <cstdint>
#include <string>

#include "game/sprites.h"
#include "platform/dx/sprite_engine.h"

namespace grostan {

struct TEnemyKind {
    int32_t HitPoints;
    int32_t Damage;
    double AnimFactor;
    int32_t ScoreValue;
};

// Indexed by kind 1..8; row 0 is unused.
inline constexpr std::array<TEnemyKind, 9> EnemyKinds{{
    {0, 0, 0.0, 0},
    {1, 1, 0.5, 10},
    {2, 2, 1.0 / 3, 20},
    {5, 3, 1.0, 40},
    {10, 4, 1.0 / 3, 70},
    {20, 6, 0.2, 50},
    {20, 8, 0.5, 80},
    {12, 7, 0.5, 30},
    {35, 12, 0.5, 100},
}};

// Common enemy base; never created as itself in play.
class TTerror : public TImageSprite {
public:
    using TImageSprite::TImageSprite;  // a bare sprite of no kind (counting tests)
    TTerror(TSprite* parent, int Kind, double Scale, double X, double Y, int Z);

    int32_t FHitPoints = 0;
    int32_t FDamage = 0;
    double FAnimFactor = 0;
    int32_t FScoreValue = 0;
    int32_t FKind = 0;
    double FScale = 1.0;
    double FRightLimit = 0, FLeftLimit = 0;
    bool FWalking = false, FFighting = false, FTurning = false, FMayTurn = false, FHidden = false;
    double FStateTime = 0;
    int32_t FDirection = 1;
    bool FShotPending = false;
    TRect FCover{0, 0, 0, 0};
    int32_t FCoverContacts = 0;
    int32_t FCoverWidth = 0;

    void SwitchState();
    // At a firing check a shot on another frame is armed; an armed shot lands on the landing frame.
    void FiringCheck(int landingFrame);
    void OnHit(TSprite* other, bool& done) override;
    void DrawSelf() override;

protected:
    std::string Picture(const char* suffix) const;
    void ShowPicture(const char* suffix);
    void CoverTest();
    // A 1 in n roll: random(n) below e^(-FStateTime), that is random(n) == 0.
    bool Roll(int n) const;
    bool AtLimit() const { return X + Width >= FRightLimit || X <= FLeftLimit; }
    void TurningStep();  // the turning animation of vehicles and the flyer

private:
    void ShotLands();
};

class TTerror1 : public TTerror {
public:
    using TTerror::TTerror;
    void MoveStep(int moveCount) override;
};

class TTerror2 : public TTerror {
public:
    using TTerror::TTerror;
    void MoveStep(int moveCount) override;
};

class TTerror_Vert : public TTerror {
public:
    using TTerror::TTerror;
    void MoveStep(int moveCount) override;
};

// A soldier's death animation.
class TTerror_Dead : public TIscr {
public:
    TTerror_Dead(TSprite* parent, int Kind, double Scale, double X, double Y, int Z);
};

}  // namespace grostan
