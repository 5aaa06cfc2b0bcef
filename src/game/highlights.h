#pragma once
// Lit buttons of the menu screens (TMenuGame: gone at the next mouse move),
// panels and option marks (TMenu: removed only by their owners), the name
// panel of the game-over screen and the menu crosshair.

#include "game/sprites.h"

namespace grostan {

// ---- Main menu.
class Start_Game : public TMenuGame { public: explicit Start_Game(TSprite* parent); };
class Help : public TMenuGame { public: explicit Help(TSprite* parent); };
class Options : public TMenuGame { public: explicit Options(TSprite* parent); };
class High_Score : public TMenuGame { public: explicit High_Score(TSprite* parent); };
class Visit_Web_Site : public TMenuGame { public: explicit Visit_Web_Site(TSprite* parent); };
class Exit_ : public TMenuGame { public: explicit Exit_(TSprite* parent); };

// ---- Help, options, high scores.
class HelpGame_Up : public TMenuGame { public: explicit HelpGame_Up(TSprite* parent); };
class HelpGame_Back : public TMenuGame { public: explicit HelpGame_Back(TSprite* parent); };
class HelpGame_Down : public TMenuGame { public: explicit HelpGame_Down(TSprite* parent); };
class Options_Back : public TMenuGame { public: explicit Options_Back(TSprite* parent); };
class HighScore_Clear : public TMenuGame { public: explicit HighScore_Clear(TSprite* parent); };
class HighScore_Back : public TMenuGame { public: explicit HighScore_Back(TSprite* parent); };
class HighScore_View : public TMenuGame { public: explicit HighScore_View(TSprite* parent); };

// ---- Yes and no of the three questions.
class ExitGame_Yes : public TMenuGame { public: explicit ExitGame_Yes(TSprite* parent); };
class ExitGame_No : public TMenuGame { public: explicit ExitGame_No(TSprite* parent); };
class TMainExit_Yes : public TMenuGame { public: explicit TMainExit_Yes(TSprite* parent); };
class TMainExit_No : public TMenuGame { public: explicit TMainExit_No(TSprite* parent); };
class TClearHighScore_Yes : public TMenuGame { public: explicit TClearHighScore_Yes(TSprite* parent); };
class TClearHighScore_No : public TMenuGame { public: explicit TClearHighScore_No(TSprite* parent); };

// ---- Panels and marks.
class TClearHighScore : public TMenu { public: explicit TClearHighScore(TSprite* parent); };
class TEnter_Name_Send : public TMenu { public: explicit TEnter_Name_Send(TSprite* parent); };
class Options_window_mode : public TMenu { public: explicit Options_window_mode(TSprite* parent); };
class Options_full_screen : public TMenu { public: explicit Options_full_screen(TSprite* parent); };
class Options_music_on : public TMenu { public: explicit Options_music_on(TSprite* parent); };
class Options_music_off : public TMenu { public: explicit Options_music_off(TSprite* parent); };
class Options_sound_on : public TMenu { public: explicit Options_sound_on(TSprite* parent); };
class Options_sound_off : public TMenu { public: explicit Options_sound_off(TSprite* parent); };

// The name panel, centred; creating it turns the name entry on.
class TEnter_Name : public TImageSprite {
public:
    explicit TEnter_Name(TSprite* parent);
};

// The animated crosshair of the menu screens; its centre follows the mouse.
class Pricel : public TImageSprite {
public:
    explicit Pricel(TSprite* parent);
    void MoveStep(int moveCount) override;
};

}  // namespace grostan
