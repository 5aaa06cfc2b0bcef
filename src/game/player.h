#pragma once
// The player's gun at the bottom of the screen, its muzzle flash, the game
// crosshair and the fire-mode indicator.

#include "game/sprites.h"

namespace grostan {

// Gun pattern (0..5) of the aiming zone that holds a pointer X.
int AimZone(int mouseX);

// The gun: turns towards the pointer, jumps on a single shot.
class TPlayerSprite : public TImageSprite {
public:
    explicit TPlayerSprite(TSprite* parent);
    void DrawSelf() override;
    void MoveStep(int moveCount) override;
};

// A muzzle flash for the current aiming zone, seen for one frame.
TSplash* NewSplash(TSprite* parent);

// The game crosshair: follows the pointer, never lower than the gun's top.
class Pricel_prosto : public TImageSprite {
public:
    explicit Pricel_prosto(TSprite* parent);
    void MoveStep(int moveCount) override;
};

// Single shots or burst fire, at the bottom right.
class Patrontag : public TImageSprite {
public:
    explicit Patrontag(TSprite* parent);
};

}  // namespace grostan
