// The sprite engine's rules: draw order, the move/sweep/draw passes, killing,
// animation, collisions, pictures and their pattern grid.

#include <gtest/gtest.h>

#include "platform/dx/image_list.h"
#include "platform/dx/sprite_engine.h"
#include "test_support.h"

namespace grostan {
namespace {

using test::SolidPicture;

// Records what the engine asked of it.
class Probe : public TImageSprite {
public:
    // Gives the probe a 10 by 10 extent, so whether it is drawn depends on where its rectangle
    // lies against the surface.
    Probe(TSprite* parent, std::vector<std::string>* log, std::string name)
        : TImageSprite(parent), log_(log), name_(std::move(name)) {
        Width = Height = 10;
    }
    // Logs the draw and puts no pixels on the surface, so a test can compare the drawing order as
    // a list of names.
    void DrawSelf() override { log_->push_back("draw " + name_); }
    // Logs first and then runs the base step, so animation still advances. A set spawn flag makes
    // one sibling under the same parent. The flag is cleared before the new sprite exists, so each
    // flag makes exactly one sprite.
    void MoveStep(int n) override {
        log_->push_back("move " + name_);
        TImageSprite::MoveStep(n);
        if (spawn) {
            spawn = false;
            // The child's name gets a "+" so that the log tells it apart from the sprite that made
            // it.
            NewSprite<Probe>(Parent, log_, name_ + "+");
        }
    }
    bool spawn = false;

private:
    // Points into the fixture's log and is not owned by the probe.
    std::vector<std::string>* log_;
    std::string name_;
};

// Each test gets a fresh engine drawing onto an 800 by 600 surface, with one shared log for all
// its probes.
struct EngineFixture : ::testing::Test {
    Surface surface{800, 600};
    TSpriteEngine engine{surface};
    std::vector<std::string> log;

    // Clears the log before drawing, so the result holds only the draws of this one DrawAll pass.
    std::vector<std::string> Draws() {
        log.clear();
        engine.DrawAll();
        return log;
    }
};

// Among equal Z the newer sprite is drawn first, so b, made after a, comes before a. Lower Z is
// drawn earlier, so b at -1 comes first, then a at 0, then c at 5.
TEST_F(EngineFixture, EqualZDrawsTheNewerSpriteFirstAndSetZResortsOnlyOnChange) {
    auto* a = NewSprite<Probe>(&engine, &log, "a");
    auto* b = NewSprite<Probe>(&engine, &log, "b");
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw b", "draw a"}));

    a->SetZ(0);  // same value: untouched
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw b", "draw a"}));

    a->SetZ(3);
    a->SetZ(0);  // placed again among equals: goes first
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw a", "draw b"}));

    b->SetZ(-1);
    NewSprite<Probe>(&engine, &log, "c")->SetZ(5);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw b", "draw a", "draw c"}));
}

// The sprite spawned inside MoveAll is counted and drawn at once, but that pass does not move it.
// The next pass moves both, in creation order.
TEST_F(EngineFixture, SpritesMadeDuringTheMovePassMoveNextFrameButDrawThisFrame) {
    auto* a = NewSprite<Probe>(&engine, &log, "a");
    a->spawn = true;
    engine.MoveAll(16);
    EXPECT_EQ(log, (std::vector<std::string>{"move a"}));
    EXPECT_EQ(engine.SpriteCount, 2);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw a+", "draw a"}));
    log.clear();
    engine.MoveAll(16);
    EXPECT_EQ(log, (std::vector<std::string>{"move a", "move a+"}));
}

// Kill only marks a sprite. It keeps moving and drawing, and stays in SpriteCount and ChildCount,
// until SweepDead removes it.
TEST_F(EngineFixture, KilledSpritesMoveAndDrawUntilSweptAndKillTwiceIsHarmless) {
    auto* a = NewSprite<Probe>(&engine, &log, "a");
    NewSprite<Probe>(&engine, &log, "b");
    a->Kill();
    a->Kill();
    engine.Kill();  // the root has no engine: nothing happens
    engine.MoveAll(16);
    EXPECT_EQ(log, (std::vector<std::string>{"move a", "move b"}));
    EXPECT_EQ(Draws().size(), 2u);
    engine.SweepDead();
    EXPECT_EQ(engine.SpriteCount, 1);
    EXPECT_EQ(engine.ChildCount(), 1);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw b"}));
    engine.SweepDead();  // empty dead list
    EXPECT_EQ(engine.SpriteCount, 1);
}

// A 10 by 10 sprite is drawn only if its rectangle overlaps 0..800 by 0..600 by more than an edge.
// At x -10 it spans -10..0 and only touches, so it is not drawn. At x -9.5 it reaches 0.5 and is
// drawn.
TEST_F(EngineFixture, OnlySpritesStrictlyOverlappingTheSurfaceAreDrawn) {
    struct Case {
        double x, y;
        bool drawn;
    };
    const Case cases[] = {
        {0, 0, true},       {790, 590, true},  {800, 0, false},  {-10, 0, false},  // touching the left edge
        {0, -10, false},    {-9.5, 0, true},   {0, 600, false},  {-20, -20, false},
    };
    for (const auto& c : cases) {
        // Clearing first leaves exactly one sprite per case, so each count below is 1 or 0.
        engine.Clear();
        auto* p = NewSprite<Probe>(&engine, &log, "p");
        p->X = c.x;
        p->Y = c.y;
        EXPECT_EQ(Draws().size(), c.drawn ? 1u : 0u) << "at " << c.x << ", " << c.y;
        log.clear();
        engine.MoveAll(16);
        EXPECT_EQ(log.size(), 1u) << "an undrawn sprite still moves";
    }
}

// An empty engine has no child 0, so Child(0) must throw out_of_range with the index in its
// message.
TEST_F(EngineFixture, ChildIndexOutsideTheChildrenIsAnError) {
    try {
        engine.Child(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Index of the list exceeds the range. (0)");
    }
}

// Each sprite is killed before Clear, so it sits on the dead list. Clear must empty that list too,
// or the later SweepDead would find entries for sprites that are gone.
TEST_F(EngineFixture, ClearFreesEverySpriteAtOnce) {
    for (int i = 0; i < 5; ++i) NewSprite<Probe>(&engine, &log, "s")->Kill();
    engine.Clear();
    EXPECT_EQ(engine.SpriteCount, 0);
    engine.SweepDead();  // the dead list was emptied with them
    EXPECT_EQ(engine.ChildCount(), 0);
}

// MoveStep(n) moves AnimFrame by AnimRate times n: for example 3.5 + 0.05 × 16 = 4.3. A looping
// animation then wraps into 0..frames. A non-looping one clamps to 0 or frames - 1 and sets the
// rate to 0.
TEST_F(EngineFixture, AnimationAdvancesWrapsAndClamps) {
    struct Case {
        int frames;
        bool loop;
        double start, rate;
        int moveCount;
        double frame, rateAfter;
    };
    const Case cases[] = {
        {4, true, 3.5, 0.05, 16, 0.3, 0.05},      // 4.3 wraps to 0.3
        {4, true, 0.5, -0.1, 16, 2.9, -0.1},      // -1.1 wraps to 2.9
        {4, false, 3.5, 0.05, 16, 3.0, 0.0},      // clamps at the last pattern and stops
        {4, false, 0.5, -0.1, 16, 0.0, 0.0},      // clamps at 0 and stops
        {0, false, 0.0, 0.01, 16, 0.0, 0.0},      // no patterns: stays at 0
        {0, true, 0.7, 0.01, 16, 0.0, 0.01},      // looping with no patterns: 0
    };
    for (const auto& c : cases) {
        TImageSprite s(&engine);
        s.AnimFrames = c.frames;
        s.AnimLoop = c.loop;
        s.AnimFrame = c.start;
        s.AnimRate = c.rate;
        // One step of 16 units, as in a frame of MoveAll(16).
        s.MoveStep(c.moveCount);
        EXPECT_NEAR(s.AnimFrame, c.frame, 1e-9) << c.frames << " " << c.loop << " " << c.start;
        EXPECT_DOUBLE_EQ(s.AnimRate, c.rateAfter);
    }
    // FrameIndex adds AnimFirst to the whole part of AnimFrame: 3 + 2 = 5.
    TImageSprite s(&engine);
    s.AnimFrame = 2.9;
    s.AnimFirst = 3;
    EXPECT_EQ(s.FrameIndex(), 5);
}

// Columns are (width + skipWidth) div (patternWidth + skipWidth), and rows are worked out the same
// way from the heights. Pattern 2 is counted row by row. For 20 by 21 with a row skip of 1 there
// are 2 columns and (21 + 1) div 11 = 2 rows, so pattern 2 opens the second row at top 11.
TEST(ImageList, PatternGridFollowsPictureSkipAndPatternSizes) {
    struct Case {
        int w, h, pw, ph, sw, sh, count;
        TRect third;
    };
    const Case cases[] = {
        {40, 10, 10, 10, 0, 0, 4, {20, 0, 30, 10}},
        {43, 10, 10, 10, 1, 0, 4, {22, 0, 32, 10}},   // (43 + 1) div 11 = 4 columns
        {20, 21, 10, 10, 0, 1, 4, {0, 11, 10, 21}},   // 2 x 2 with a skipped row
        {25, 12, 0, 0, 0, 0, 1, {0, 0, 25, 12}},      // no pattern size: the whole picture
    };
    for (const auto& c : cases) {
        GraphicItem g = SolidPicture("p", c.w, c.h, 1, c.pw, c.ph);
        g.skipWidth = c.sw;
        g.skipHeight = c.sh;
        const TPictureCollectionItem item(g);
        EXPECT_EQ(item.PatternCount(), c.count);
        // Asks for pattern 2 unless the picture holds only one pattern, in which case it asks for
        // 0.
        const TRect r = item.PatternRect(c.count == 1 ? 0 : 2);
        EXPECT_EQ(r.Left, c.third.Left);
        EXPECT_EQ(r.Top, c.third.Top);
        EXPECT_EQ(r.Right, c.third.Right);
        EXPECT_EQ(r.Bottom, c.third.Bottom);
    }
}

// An exact name wins, which is how help1 and Help1 each find their own picture. Failing that, case
// is ignored, as with life and LIFE. Case folding covers the Windows-1251 letters as well, yet the
// exact lower-case letter still wins over the upper-case one.
TEST(ImageList, FindPictureIgnoresCaseButPrefersTheExactName) {
    TDXImageList list;
    list.Assign({SolidPicture("help1", 2, 2, 1), SolidPicture("Help1", 2, 2, 2), SolidPicture("Life", 2, 2, 3),
                 SolidPicture("Bukva_\xC0", 2, 2, 4), SolidPicture("Bukva_\xE0", 2, 2, 5)});
    EXPECT_EQ(list.FindPicture("help1").Picture().pixels[0], 1);
    EXPECT_EQ(list.FindPicture("Help1").Picture().pixels[0], 2);
    EXPECT_EQ(list.FindPicture("life").Picture().pixels[0], 3);
    EXPECT_EQ(list.FindPicture("LIFE").Picture().pixels[0], 3);
    EXPECT_EQ(list.FindPicture("Bukva_\xE0").Picture().pixels[0], 5);  // а, not А
    try {
        list.FindPicture("nothing");
        FAIL();
    } catch (const ImageNotFound& e) {
        EXPECT_STREQ(e.what(), "Image 'nothing' not found");
    }
    try {  // names are Windows-1251; the message goes to a UTF-8 terminal and box
        list.FindPicture("Bukva_\xDF");
        FAIL();
    } catch (const ImageNotFound& e) {
        EXPECT_STREQ(e.what(), "Image 'Bukva_\u042f' not found");
    }
}

// A fill is owed until the pixels are read or drawn on, and dropped when an
// opaque copy covers the whole surface first: every case must show the same
// pixels as filling at once would.
TEST(Surface, AFillBeforeACoveringCopyLeavesTheSamePixels) {
    // Cover has the surface's full 4 by 3 size, filled with 7. Part is 2 by 2, filled with 9.
    const PixelBlock cover{4, 3, std::vector<uint16_t>(12, 7)};
    const PixelBlock part{2, 2, std::vector<uint16_t>(4, 9)};
    const TRect whole{0, 0, 4, 3};
    struct Case {
        const char* what;
        void (*draw)(Surface&, const PixelBlock&, const PixelBlock&, const TRect&);
        std::vector<uint16_t> want;
    };
    const Case cases[] = {
        {"nothing drawn", [](Surface&, const PixelBlock&, const PixelBlock&, const TRect&) {},
         std::vector<uint16_t>(12, 5)},
        {"covering cell", [](Surface& s, const PixelBlock& c, const PixelBlock&, const TRect& w) { s.CopyCell(c, w, 0, 0); },
         std::vector<uint16_t>(12, 7)},
        {"covering block", [](Surface& s, const PixelBlock& c, const PixelBlock&, const TRect&) { s.CopyBlock(c, 0, 0); },
         std::vector<uint16_t>(12, 7)},
        {"shifted cover", [](Surface& s, const PixelBlock& c, const PixelBlock&, const TRect&) { s.CopyBlock(c, 1, 0); },
         {5, 7, 7, 7, 5, 7, 7, 7, 5, 7, 7, 7}},
        {"part, then cover", [](Surface& s, const PixelBlock& c, const PixelBlock& p, const TRect&) {
             s.CopyBlock(p, 0, 0);
             s.CopyBlock(c, 0, 0);
         }, std::vector<uint16_t>(12, 7)},
        {"cover, then part", [](Surface& s, const PixelBlock& c, const PixelBlock& p, const TRect&) {
             s.CopyBlock(c, 0, 0);
             s.CopyBlock(p, 2, 1);
         }, {7, 7, 7, 7, 7, 7, 9, 9, 7, 7, 9, 9}},
        {"keyed part", [](Surface& s, const PixelBlock&, const PixelBlock& p, const TRect&) {
             s.DrawKeyed(p, TRect{0, 0, 2, 2}, 0, 0, 1);
         }, {9, 9, 5, 5, 9, 9, 5, 5, 5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        Surface surface(4, 3);
        // This fill is read straight away by Pixels, so it counts as done before the fill that
        // each case tests.
        surface.Fill(3);
        (void)surface.Pixels();  // an earlier frame, already shown
        // This is the fill that stays owed until a case draws, or until the final read.
        surface.Fill(5);
        c.draw(surface, cover, part, whole);
        // Reading the pixels settles any fill still owed. For the shifted cover, column 0 shows 5
        // because a cover that misses part of the surface must not drop the fill.
        EXPECT_EQ(std::vector<uint16_t>(surface.Pixels(), surface.Pixels() + 12), c.want) << c.what;
    }
}

// Pattern 0 has its top-left pixel transparent. Drawn at 1,1 it leaves the 5 there and puts
// pattern 0's pixel 1,0, colour 7, at 2,1.
TEST(ImageList, DrawingSkipsTheTransparentColourAndIndexesOutsideThePatterns) {
    Surface surface(8, 8);
    GraphicItem g = SolidPicture("p", 4, 2, 7, 2, 2);  // two 2x2 patterns
    g.picture.pixels[0] = g.transparentColor;       // top-left pixel of pattern 0 is transparent
    g.picture.pixels[2] = 9;                        // pattern 1 starts with colour 9
    const TPictureCollectionItem item(g);
    surface.Fill(5);
    item.DrawPattern(surface, 1, 1, 0);
    EXPECT_EQ(surface.PixelAt(1, 1), 5);
    EXPECT_EQ(surface.PixelAt(2, 1), 7);
    item.DrawPattern(surface, 4, 4, 1);
    EXPECT_EQ(surface.PixelAt(4, 4), 9);
    surface.Fill(5);
    // Indexes 2 and -1 lie outside the two patterns, so neither the draws nor the stretch may
    // change a pixel.
    item.DrawPattern(surface, 0, 0, 2);
    item.DrawPattern(surface, 0, 0, -1);
    item.StretchPattern(surface, {0, 0, 8, 8}, 2);
    EXPECT_EQ(surface.PixelAt(0, 0), 5);
    // Pattern 1's top row is 9 then 7, and its other row is all 7. Stretched 2 by 2 to 8 by 8,
    // corner 0,0 comes from the 9 and 7,7 from a 7.
    item.StretchPattern(surface, {0, 0, 8, 8}, 1);  // 2x2 stretched to 8x8
    EXPECT_EQ(surface.PixelAt(0, 0), 9);
    EXPECT_EQ(surface.PixelAt(7, 7), 7);
}

// The 300 by 200 tile starts at X 50, Y -20, so tile corners fall at 50 + 300k, -20 + 200k, such
// as 50,180 and 350,380. Tiling also runs left of and above the position, so 0,0 is covered with
// tile colour.
TEST_F(EngineFixture, TiledBackgroundCoversTheWholeSurfaceFromItsPosition) {
    TDXImageList list;
    GraphicItem g = SolidPicture("tile", 300, 200, 3);
    g.picture.pixels[0] = 4;  // marks each tile's corner
    list.Assign({g});
    auto* bg = NewSprite<TBackgroundSprite>(&engine);
    // A one-cell map, so the single tile is repeated by Tile alone.
    bg->SetMapSize(1, 1);
    bg->Image = &list.FindPicture("tile");
    bg->Tile = true;
    bg->X = 50;
    bg->Y = -20;
    EXPECT_FALSE(bg->CanCollide);
    surface.Fill(0);
    engine.DrawAll();
    EXPECT_EQ(surface.PixelAt(50, 180), 4);
    EXPECT_EQ(surface.PixelAt(350, 380), 4);
    EXPECT_EQ(surface.PixelAt(0, 0), 3);
    EXPECT_EQ(surface.PixelAt(799, 599), 3);
}

// A sprite of a 4x4 picture whose left half is transparent.
struct HalfSprite : TImageSprite {
    // Places the sprite at X x with Y 0 and turns on pixel checking, so its transparent left half
    // never counts as a hit.
    HalfSprite(TSprite* parent, const TPictureCollectionItem* image, double x) : TImageSprite(parent) {
        Image = image;
        Width = Height = 4;
        X = x;
        PixelCheck = true;
    }
    // Records each sprite it was called for. Setting done ends the collision walk after this hit.
    void OnHit(TSprite* other, bool& done) override {
        hits.push_back(other);
        if (stopAfterFirst) done = true;
    }
    std::vector<TSprite*> hits;
    bool stopAfterFirst = false;
};

// Picture columns 0 and 1 are transparent and 2 and 3 are opaque. s is opaque at x 2..3. touching
// is opaque at x 3..4, so it meets s at x 3. boundsOnly is transparent at 3..4 and opaque only
// past s. far misses even by bounds. ghost has collisions turned off.
TEST_F(EngineFixture, CollideAllCountsPixelOverlapsInTreeOrder) {
    TDXImageList list;
    GraphicItem g = SolidPicture("half", 4, 4, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) g.picture.pixels[y * 4 + x] = g.transparentColor;
    list.Assign({g});
    const auto* image = &list.FindPicture("half");

    auto* s = NewSprite<HalfSprite>(&engine, image, 0);
    auto* touching = NewSprite<HalfSprite>(&engine, image, 1);   // overlaps s's opaque right half
    auto* boundsOnly = NewSprite<HalfSprite>(&engine, image, 3);  // its transparent half over s's opaque column 3
    auto* far = NewSprite<HalfSprite>(&engine, image, 10);
    auto* ghost = NewSprite<HalfSprite>(&engine, image, 0);
    ghost->CanCollide = false;

    EXPECT_EQ(s->CollideAll(), 1);
    EXPECT_EQ(s->hits, (std::vector<TSprite*>{touching}));
    (void)boundsOnly;
    (void)far;

    // Both touching and second now overlap s, so the count of 1 shows that done stopped the walk
    // after touching, which comes first in tree order.
    auto* second = NewSprite<HalfSprite>(&engine, image, 0);
    second->PixelCheck = false;  // a non-pixel sprite overlaps by bounds, but s still checks pixels
    s->hits.clear();
    s->stopAfterFirst = true;
    EXPECT_EQ(s->CollideAll(), 1);  // the walk stops when done
    // Once killed, s finds no hits at all.
    s->Kill();
    EXPECT_EQ(s->CollideAll(), 0);
}

}  // namespace
}  // namespace grostan
