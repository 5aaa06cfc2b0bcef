/*
 * Builds a numbered scene from the layout tables into the form's sprite engine and runs the level
 * intro. The banner slides right each step until it reaches its resting place, then announces the
 * level once and arms Timer2. The "Fight" sign plays its animation once and, on matching its
 * pattern count, sounds and restarts Timer1. Both intro sprites report progress only through the
 * form's Play flags, and BuildScene clears BannerArrived so each new banner announces afresh.
 */
#include "game/levels.h"

#include "assets/layout.h"
#include "game/main_form.h"

namespace grostan {

TMestnost::TMestnost(TSprite* parent, const std::string& Name, int X_, int Y_, int Z_) : TImageSprite(parent) {
    SetPicture(*this, Name);
    X = X_;
    Y = Y_;
    // BuildScene passes the object's bottom edge as depth, so lower objects draw in front: Y 300
    // with height 120 gives Z 420.
    SetZ(Z_);
    PixelCheck = true;
}

Word_Level_begin::Word_Level_begin(TSprite* parent) : TBegin(parent) {
    SetPicture(*this, "Word_Level_begin");
    // Starts wholly off-screen, its right edge at X = 0.
    X = -Width;
    Y = 200;
    SetZ(800);
}

void Word_Level_begin::MoveStep(int moveCount) {
    TBegin::MoveStep(moveCount);
    TMainForm& form = *MainForm;
    // Stops once X reaches 290 (290 + 110 = 400); with Width 300 it steps -300, -280, … 300 and
    // rests at 300.
    if (X + 90 + 20 >= 400) {
        // The test repeats every frame; the banner announces itself only once.
        if (!form.Play.BannerArrived) {
            form.PlaySound("Level");
            form.Timer2.SetEnabled(true);
            form.Play.IntroAwaitNumber = true;
        }
        form.Play.BannerArrived = true;
    } else {
        // Twenty pixels per call, whatever moveCount is.
        X += 20;
    }
}

TFight::TFight(TSprite* parent) : TBegin(parent) {
    SetPicture(*this, "Fight");
    // Centred on 400, half the 800-pixel display width.
    X = 400 - Width / 2.0;
    Y = 300;
    SetZ(800);
    PixelCheck = true;
    // With AnimLoop off, the animation runs through the patterns once and stops.
    AnimFrames = Image->PatternCount();
    AnimLoop = false;
    AnimRate = 0.025;
}

void TFight::MoveStep(int moveCount) {
    TBegin::MoveStep(moveCount);
    // Compares with the position rounded in the previous step, so for some
    // frame counts the sign fires twice; each firing restarts Timer1 from its
    // full interval (deliberate).
    if (Image->PatternCount() == FLastFrame) {
        TMainForm& form = *MainForm;
        form.PlaySound("Fight");
        form.Play.IntroAwaitStart = true;
        form.Timer1.SetEnabled(false);
        form.Timer1.SetInterval(800);
        form.Timer1.SetEnabled(true);
    }
    // Half-even rounding: AnimFrame 4.5 stores 4, 5.5 stores 6.
    FLastFrame = static_cast<uint8_t>(RoundHalfEven(AnimFrame));
}

void BuildScene(TMainForm& form, int scene) {
    TSpriteEngine& engine = form.SpriteEngine;
    // Sprites and alive counters are reset before the new scene fills them.
    engine.Clear();
    form.FSoldiersAlive = 0;
    form.FVehiclesAlive = 0;
    form.FScene = scene;
    form.Play.BannerArrived = false;

    // Scenes are numbered from 1: scene 1 reads kScenes[0].
    const layout::Scene& s = layout::kScenes[static_cast<size_t>(scene - 1)];
    auto* background = NewSprite<TBackgroundSprite>(&engine);
    background->SetMapSize(1, 1);
    background->Image = &form.ImageList.FindPicture(std::string(s.background));
    background->Tile = true;
    // Depth -1 keeps the tiled background behind every scenery object, whose depth is at least its
    // Y.
    background->SetZ(-1);

    for (int i = 0; i < s.sceneryCount; ++i) {
        const layout::Placement& p = s.scenery[static_cast<size_t>(i)];
        const std::string name(p.picture);
        const int height = form.ImageList.FindPicture(name).PatternHeight();
        NewSprite<TMestnost>(&engine, name, p.X, p.Y, p.Y + height);
    }
    // The banner is created only when the level intro is on.
    if (form.Play.LevelIntro) NewSprite<Word_Level_begin>(&engine);
}

}  // namespace grostan
