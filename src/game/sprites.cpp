#include "game/sprites.h"

#include "assets/layout.h"
#include "game/main_form.h"

namespace grostan {

void SetPicture(TImageSprite& sprite, const std::string& name) {
    sprite.Image = &MainForm->ImageList.FindPicture(name);
    sprite.Width = sprite.Image->PatternWidth();
    sprite.Height = sprite.Image->PatternHeight();
}

void TIscr::DrawSelf() {
    const int left = RoundHalfEven(X), top = RoundHalfEven(Y);
    const TRect rect{left, top, left + RoundHalfEven(Width / FScale), top + RoundHalfEven(Height / FScale)};
    Image->StretchPattern(Engine->GetSurface(), rect, RoundHalfEven(AnimFrame));
}

void TIscr::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    if (Image->PatternCount() == FLastFrame) KillAllOf<TIscr>(*Engine);
    FLastFrame = static_cast<uint8_t>(RoundHalfEven(AnimFrame));
}

void TSplash::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    KillAllOf<TSplash>(*Engine);
}

void TBonus::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    Y -= 5;
    TSprite& root = *Engine;
    const int count = root.ChildCount();
    for (int i = 0; i < count; ++i) {
        TSprite* child = root.Child(i);
        if (child->Y <= 65 && dynamic_cast<TBonus*>(child)) child->Kill();
    }
    // Set after the first advance, so the animation starts in the bonus's second frame.
    AnimFirst = 0;
    AnimFrames = Image->PatternCount();
    AnimLoop = true;
    AnimRate = 0.01;
}

TPauseWord::TPauseWord(TSprite* parent, bool touch) : TMenuGame(parent) {
    SetPicture(*this, std::string(touch ? layout::kPauseSignTouch : layout::kPauseSign));
    X = (layout::kScreenWidth - Width) / 2.0;
    Y = (layout::kScreenHeight - Height) / 2.0;
    SetZ(801);
}

TMainExit::TMainExit(TSprite* parent) : TMenu(parent) {
    SetPicture(*this, std::string(layout::kPanelMainExit.picture));
    X = layout::kPanelMainExit.X;
    Y = layout::kPanelMainExit.Y;
    // A question the player must answer stays readable: over the level
    // banner, number and sign of an intro (all 800), one step higher.
    SetZ(MainForm->Play.LevelIntro ? 801 : 800);
}

}  // namespace grostan
