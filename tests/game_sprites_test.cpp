// The game's own sprite classes: effects that vanish together, the one-frame
// muzzle flash, rising bonuses, and KillAllOf by class.

#include <gtest/gtest.h>

#include "game/sprites.h"
#include "test_support.h"

namespace grostan {
namespace {

using test::HeadlessGame;

struct GameSprites : ::testing::Test {
    HeadlessGame g;
    TSpriteEngine& engine = g.form.SpriteEngine;
    TDXImageList pictures;

    void SetUp() override {
        engine.Clear();
        pictures.Assign({test::SolidPicture("four", 40, 10, 1, 10, 10), test::SolidPicture("five", 50, 10, 1, 10, 10)});
    }

    template <class T>
    T* Make(const char* picture, double rate) {
        auto* s = NewSprite<T>(&engine);
        s->Image = &pictures.FindPicture(picture);
        s->Width = s->Image->PatternWidth();
        s->Height = s->Image->PatternHeight();
        s->AnimFrames = s->Image->PatternCount();
        s->AnimRate = rate;
        return s;
    }

    // Frames (move + sweep) until the sprite count changes or the limit is reached.
    int FramesUntilCountBelow(int count, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.MoveAll(16);
            engine.SweepDead();
            if (engine.SpriteCount < count) return frame;
        }
        return -1;
    }
};

TEST_F(GameSprites, AnEffectThatRunsOutTakesEveryEffectWithIt) {
    // 0.02 per move unit = 0.32 patterns per frame over 4 patterns: the rounded
    // position reaches 4 and the next pass removes every effect.
    Make<TIscr>("four", 0.02);
    Make<TIscr>("five", 0.0)->AnimFrame = 1;  // a corpse lying still
    NewSprite<TBegin>(&engine);               // not an effect: stays
    EXPECT_EQ(FramesUntilCountBelow(3, 100), 12);  // rounds to 4 at 3.52 (frame 11), removed in frame 12
    EXPECT_EQ(engine.SpriteCount, 1);
}

TEST_F(GameSprites, AnEffectWhoseRoundedPositionSkipsItsPatternCountStaysOnItsLastPattern) {
    auto* s = Make<TIscr>("four", 0.1);  // 1.6 per frame: 1.6, 3.2, then pinned at 3
    EXPECT_EQ(FramesUntilCountBelow(1, 50), -1);
    EXPECT_DOUBLE_EQ(s->AnimFrame, 3.0);
}

TEST_F(GameSprites, EffectsDrawTheRoundedPatternAtTheirScale) {
    Surface& surface = g.form.DXDraw.GetSurface();
    GraphicItem strip = test::SolidPicture("strip", 20, 10, 7, 10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) strip.picture.pixels[y * 20 + x] = 9;  // pattern 1 is colour 9
    pictures.Assign({strip});
    auto* s = Make<TIscr>("strip", 0);
    s->AnimFrame = 0.5;  // rounds half to even: pattern 0
    s->X = 10.5;         // rounds to 10
    s->FScale = 1.5;     // 10 / 1.5 = 6.67 -> 7 pixels
    surface.Fill(0);
    s->DrawSelf();
    EXPECT_EQ(surface.PixelAt(10, 0), 7);
    EXPECT_EQ(surface.PixelAt(16, 6), 7);
    EXPECT_EQ(surface.PixelAt(17, 0), 0);
    EXPECT_EQ(surface.PixelAt(10, 7), 0);
    s->AnimFrame = 1.5;  // rounds to 2: outside the strip, nothing drawn
    surface.Fill(0);
    s->DrawSelf();
    EXPECT_EQ(surface.PixelAt(10, 0), 0);
}

TEST_F(GameSprites, AMuzzleFlashIsDrawnInTheFrameItIsMadeAndGoneInTheNext) {
    Make<TSplash>("four", 0.02);
    Make<TSplash>("four", 0.02);
    EXPECT_EQ(FramesUntilCountBelow(2, 5), 1);
    EXPECT_EQ(engine.SpriteCount, 0);
}

TEST_F(GameSprites, BonusesRiseAndAreRemovedAtTheTopBand) {
    auto* low = Make<TBonus>("four", 0);
    low->Y = 400;
    auto* high = Make<TBonus>("four", 0);
    high->Y = 70;  // falls to 65 in its first pass
    engine.MoveAll(16);
    EXPECT_TRUE(high->IsDead);
    EXPECT_FALSE(low->IsDead);
    EXPECT_DOUBLE_EQ(low->Y, 395);
    EXPECT_DOUBLE_EQ(low->AnimFrame, 0) << "the animation starts in the second frame";
    EXPECT_EQ(low->AnimFrames, 4);
    EXPECT_TRUE(low->AnimLoop);
    engine.SweepDead();
    engine.MoveAll(16);
    EXPECT_DOUBLE_EQ(low->AnimFrame, 0.16);
    // (400 - 65) / 5 = 67 passes in all.
    int passes = 2;
    while (!low->IsDead) {
        engine.MoveAll(16);
        ++passes;
    }
    EXPECT_EQ(passes, 67);
}

TEST_F(GameSprites, KillAllOfTakesTheClassAndItsSubclassesOnly) {
    auto* pause = NewSprite<TPauseWord>(&engine);
    auto* highlight = NewSprite<TMenuGame>(&engine);
    auto* panel = NewSprite<TMainExit>(&engine);
    KillAllOf<TMenuGame>(engine);
    EXPECT_TRUE(pause->IsDead);
    EXPECT_TRUE(highlight->IsDead);
    EXPECT_FALSE(panel->IsDead);
    KillAllOf<TTerror>(engine);  // none alive: nothing happens
    engine.SweepDead();
    EXPECT_EQ(engine.SpriteCount, 1);
}

TEST_F(GameSprites, PanelsTakeTheirPlaceAndDepth) {
    auto* pause = NewSprite<TPauseWord>(&engine);
    EXPECT_DOUBLE_EQ(pause->X, (800 - 8) / 2.0);
    EXPECT_DOUBLE_EQ(pause->Y, (600 - 8) / 2.0);
    EXPECT_EQ(pause->Z(), 801);
    auto* panel = NewSprite<TMainExit>(&engine);
    EXPECT_DOUBLE_EQ(panel->X, 168);
    EXPECT_DOUBLE_EQ(panel->Y, 148);
    EXPECT_EQ(panel->Z(), 800);
}

}  // namespace
}  // namespace grostan
