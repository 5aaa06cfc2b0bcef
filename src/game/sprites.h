#pragma once
// The game's own intermediate sprite classes. They exist to be found by
// class (KillAllOf) and to share the effect, flash and bonus movement rules.

#include <cstdint>
#include <string>

#include "game/text_sprites.h"  // Bukva, Cifra: found by class like the rest
#include "platform/dx/sprite_engine.h"

namespace grostan {

// An image sprite showing a named picture from the form's image collection,
// sized to its pattern.
void SetPicture(TImageSprite& sprite, const std::string& name);

// Effects that play their picture once: hit marks, explosions, burst
// balloons, corpses. When one of them has run, every effect on the screen
// goes with it (kept as the game has always behaved).
class TIscr : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
    uint8_t FLastFrame = 0;
    double FScale = 1.0;

    void DrawSelf() override;
    void MoveStep(int moveCount) override;
};

// A muzzle flash: drawn in the frame it is made, gone in the next.
class TSplash : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
    void MoveStep(int moveCount) override;
};

// A bonus balloon rising to the top band, where it is removed.
class TBonus : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
    void MoveStep(int moveCount) override;
};

// Level banner sprites, removed together when play starts.
class TBegin : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
};

// Transient highlights: every mouse move removes them.
class TMenuGame : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
};

// Persistent panels and option states, removed only by their owners.
class TMenu : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
};

// The pause sign, centred on the surface; played by touch, it names the
// page's pause control instead of the P key.
class TPauseWord : public TMenuGame {
public:
    explicit TPauseWord(TSprite* parent, bool touch = false);
};

// The leave-game question panel over the game.
class TMainExit : public TMenu {
public:
    explicit TMainExit(TSprite* parent);
};

}  // namespace grostan

// The enemies are found by class everywhere the game walks its sprites.
#include "game/enemies.h"
