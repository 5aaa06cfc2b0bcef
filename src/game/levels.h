#pragma once
// Scenes and the level intro: scenery objects that hide and shelter enemies,
// the sliding level banner and the "Fight" sign.

#include <cstdint>
#include <string>

#include "game/sprites.h"

namespace grostan {

class TMainForm;

// A scenery object standing on the background; never moves, never hit.
class TMestnost : public TImageSprite {
public:
    TMestnost(TSprite* parent, const std::string& Name, int X, int Y, int Z);
};

// The level banner: slides in from the left and rests near the centre.
class Word_Level_begin : public TBegin {
public:
    explicit Word_Level_begin(TSprite* parent);
    void MoveStep(int moveCount) override;
};

// The "Fight" sign: plays once, then starts the level.
class TFight : public TBegin {
public:
    explicit TFight(TSprite* parent);
    void MoveStep(int moveCount) override;
    uint8_t FLastFrame = 0;
};

// Builds scene 1..4 into the form's sprite engine.
void BuildScene(TMainForm& form, int scene);

}  // namespace grostan
