#pragma once
// Bonuses left by killed enemies, collected by shooting them, and the air
// strike one of them calls in: a plane that drops a rocket on the machines.

#include "game/sprites.h"

namespace grostan {

class Bomb : public TBonus {
public:
    Bomb(TSprite* parent, double X, double Y, int Z);
};

class Med : public TBonus {
public:
    Med(TSprite* parent, double X, double Y, int Z);
};

class Life : public TBonus {
public:
    Life(TSprite* parent, double X, double Y, int Z);
};

class Dollar : public TBonus {
public:
    Dollar(TSprite* parent, double X, double Y, int Z);
};

class Cherep : public TBonus {
public:
    Cherep(TSprite* parent, double X, double Y, int Z);
};

class Artobstrel : public TBonus {
public:
    Artobstrel(TSprite* parent, double X, double Y, int Z);
};

class Ocher : public TBonus {
public:
    Ocher(TSprite* parent, double X, double Y, int Z);
};

class Plane : public TImageSprite {
public:
    Plane(TSprite* parent, double Y);
    void MoveStep(int moveCount) override;
    bool FRight = false;
    bool FDropped = false;
};

class Roket_ : public TImageSprite {
public:
    Roket_(TSprite* parent, double X, double Y, bool Right);
    void MoveStep(int moveCount) override;
    bool FRight = false;
};

}  // namespace grostan
