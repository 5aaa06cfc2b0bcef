#pragma once
// Character sprites: every counter and every word on screen is one picture
// sprite per character ("cifra" + digit, "Health_" + digit, "Bukva_" + letter).

#include <string>

#include "platform/dx/sprite_engine.h"

namespace grostan {

// A digit picture (prefix + digit), drawn scaled down by FScale.
class Cifra : public TImageSprite {
public:
    Cifra(TSprite* parent, const std::string& name, double scale, double x, double y);
    double FScale = 1.0;
    void DrawSelf() override;
};

// A letter picture ("Bukva_" + Text), drawn scaled down by FScale.
class Bukva : public TImageSprite {
public:
    Bukva(TSprite* parent, const std::string& text, double scale, double x, double y);
    double FScale = 1.0;
    void DrawSelf() override;
};

// The lives picture ("Lifes_" + Text), centred on the lives spot.
class Cifra_Lifes : public TImageSprite {
public:
    Cifra_Lifes(TSprite* parent, const std::string& text);
};

// A health digit or the percent sign ("Health_" + Text).
class Cifra_Health : public TImageSprite {
public:
    Cifra_Health(TSprite* parent, const std::string& text, double x, double y);
};

// The blinking separator of the level clock.
class Cifra_prefix : public TImageSprite {
public:
    explicit Cifra_prefix(TSprite* parent);
};

// The "level" caption in front of the level number.
class Level : public TImageSprite {
public:
    Level(TSprite* parent, double x, double y);
};

}  // namespace grostan
