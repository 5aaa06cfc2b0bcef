#pragma once
// Effects of a shot: the hit mark on metal, the explosion of a machine and
// the burst balloon of a shot bonus. They play once (TIscr rules).

#include <string>

#include "game/sprites.h"

namespace grostan {

class TPopal : public TIscr {
public:
    TPopal(TSprite* parent, int X, int Y);
};

class TGotov : public TIscr {
public:
    TGotov(TSprite* parent, double X, double Y);
};

class TBonus_Dead : public TIscr {
public:
    TBonus_Dead(TSprite* parent, double X, double Y, int Z);
};

// Top-left corner that centres a pattern of the named picture on a sprite.
struct TCentre {
    double X, Y;
};
TCentre CentreOn(const TSprite& sprite, const std::string& picture);

}  // namespace grostan
