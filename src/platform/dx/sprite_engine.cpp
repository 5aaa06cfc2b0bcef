/*
 * Runs the sprite tree. Each sprite keeps its children twice: in creation order for moving and
 * collision, and in a Z-sorted list for drawing. The engine root holds the dead list and the
 * sprite count, which sprites update as they are linked and unlinked. Kill only marks a sprite and
 * lists it; SweepDead deletes it later, and each destructor unlinks the sprite from its parent,
 * the draw list and the dead list.
 */
#include "platform/dx/sprite_engine.h"

#include <algorithm>

namespace grostan {

// ---- TSprite

TSprite::TSprite(std::nullptr_t) {}

TSprite::TSprite(TSprite* parent) : Parent(parent) {
    if (!parent) throw std::invalid_argument("a sprite needs a parent");
    // The engine root has no Engine of its own, so a direct child of the root takes the root
    // itself as its engine.
    Engine = parent->Engine ? parent->Engine : static_cast<TSpriteEngine*>(parent);
    parent->children_.push_back(this);
    parent->InsertIntoDrawList(this);
    ++Engine->SpriteCount;
}

TSprite::~TSprite() {
    // Children are freed first, while this sprite is still linked; each child's destructor erases
    // it from children_.
    Clear();
    if (!Parent) return;
    auto& siblings = Parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    Parent->RemoveFromDrawList(this);
    --Engine->SpriteCount;
    if (IsDead) {
        auto& dead = Engine->deadList_;
        dead.erase(std::find(dead.begin(), dead.end(), this));
    }
}

void TSprite::InsertIntoDrawList(TSprite* child) {
    // First index whose Z is >= the new one: among equal Z the newest goes first (drawn under).
    const auto at = std::lower_bound(drawList_.begin(), drawList_.end(), child->z_,
                                     [](const TSprite* s, int z) { return s->z_ < z; });
    drawList_.insert(at, child);
}

void TSprite::RemoveFromDrawList(TSprite* child) {
    drawList_.erase(std::find(drawList_.begin(), drawList_.end(), child));
}

void TSprite::SetZ(int value) {
    if (value == z_) return;
    // Taken out and put back at its new Z so that the list stays ascending for lower_bound.
    if (Parent) Parent->RemoveFromDrawList(this);
    z_ = value;
    if (Parent) Parent->InsertIntoDrawList(this);
}

void TSprite::Kill() {
    // The root has no Engine and cannot be killed. A second Kill is ignored, so each sprite is
    // listed once. The sprite stays linked until SweepDead.
    if (!Engine || IsDead) return;
    IsDead = true;
    Engine->deadList_.push_back(this);
}

TSprite* TSprite::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("Index of the list exceeds the range. (" + std::to_string(index) + ")");
    return children_[static_cast<size_t>(index)];
}

void TSprite::Clear() {
    while (!children_.empty()) delete children_.back();
}

void TSprite::MoveAll(int moveCount) {
    // A sprite that cannot move holds back its whole subtree.
    if (!CanMove) return;
    MoveStep(moveCount);
    // Sprites created during the pass are appended after this range: they move next frame.
    const size_t count = children_.size();
    for (size_t i = 0; i < count && i < children_.size(); ++i) children_[i]->MoveAll(moveCount);
}

void TSprite::DrawAll() {
    if (!Visible) return;
    // The root never draws itself. A sprite draws only when its bounds meet the surface, but its
    // children are tried either way, in ascending Z.
    if (Engine && OverlapRect(BoundsRect(), Engine->SurfaceRect)) DrawSelf();
    for (size_t i = 0; i < drawList_.size(); ++i) drawList_[i]->DrawAll();
}

int TSprite::CollideAll() {
    if (IsDead || !CanCollide || !Engine) return 0;
    int count = 0;
    bool done = false;
    // The search starts at the engine root, so the sprite is tested against every colliding sprite
    // in the tree.
    Engine->Collide(this, count, done);
    return count;
}

void TSprite::Collide(TSprite* self, int& count, bool& done) {
    for (size_t i = 0; i < children_.size() && !done; ++i) {
        TSprite* t = children_[i];
        // A sprite that does not collide is skipped together with its whole subtree.
        if (!t->CanCollide) continue;
        // The boxes are tested first, then each sprite's Overlaps, so each side's own pixel check
        // applies.
        if (t != self && OverlapRect(t->BoundsRect(), self->BoundsRect()) && self->Overlaps(t) && t->Overlaps(self)) {
            ++count;
            self->OnHit(t, done);
            if (self->IsDead || !self->CanCollide) done = true;
        }
        if (!done) t->Collide(self, count, done);
    }
}

void TSprite::OnHit(TSprite*, bool&) {}
void TSprite::DrawSelf() {}
void TSprite::MoveStep(int) {}

TRect TSprite::BoundsRect() const {
    const int left = Trunc(WorldX()), top = Trunc(WorldY());
    return {left, top, left + Width, top + Height};
}

bool TSprite::Overlaps(TSprite*) { return true; }

// ---- TImageSprite

void TImageSprite::DrawSelf() {
    if (Image) Image->StretchPattern(Engine->GetSurface(), BoundsRect(), FrameIndex());
}

void TImageSprite::MoveStep(int moveCount) {
    AnimFrame += moveCount * AnimRate;
    if (AnimLoop) {
        if (AnimFrames > 0) {
            // Whole turns are taken off: with 4 frames, 5.5 becomes 1.5.
            AnimFrame -= Trunc(AnimFrame / AnimFrames) * static_cast<double>(AnimFrames);
            if (AnimFrame < 0) AnimFrame += AnimFrames;
        } else {
            AnimFrame = 0;
        }
    } else {
        // A non-looping animation stops on its last or first frame with the rate set to 0. With no
        // frames, a frame of 0 first becomes -1 and is then clamped back to 0.
        if (AnimFrame >= AnimFrames) {
            AnimFrame = AnimFrames - 1;
            AnimRate = 0;
        }
        if (AnimFrame < 0) {
            AnimFrame = 0;
            AnimRate = 0;
        }
    }
}

namespace {

// The pattern of a sprite as it is placed on the screen: centred in its bounds.
struct PlacedPattern {
    const TPictureCollectionItem* image;
    int index;
    int left, top;
};

PlacedPattern Place(const TImageSprite& s) {
    const TRect b = s.BoundsRect();
    const int pw = s.Image->PatternWidth(), ph = s.Image->PatternHeight();
    // A 40-wide sprite with a 32-wide pattern places the pattern 4 pixels in from its left bound.
    return {s.Image, s.FrameIndex(), b.Left + (s.Width - pw) / 2, b.Top + (s.Height - ph) / 2};
}

}  // namespace

bool TImageSprite::Overlaps(TSprite* other) {
    auto* o = dynamic_cast<TImageSprite*>(other);
    // Without this sprite's pixel check, or against a sprite that is not an image sprite, the
    // boxes tested in Collide decide.
    if (!o || !PixelCheck) return true;
    if (!Image || !o->Image) return false;
    const PlacedPattern a = Place(*this), b = Place(*o);
    const int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
    const int r = std::min(a.left + a.image->PatternWidth(), b.left + b.image->PatternWidth());
    const int bt = std::min(a.top + a.image->PatternHeight(), b.top + b.image->PatternHeight());
    // Scans the intersection of the two placed patterns for a pixel that is opaque in both. With
    // no intersection the loops never run and the result is false.
    for (int y = t; y < bt; ++y)
        for (int x = l; x < r; ++x)
            if (a.image->Opaque(a.index, x - a.left, y - a.top) && b.image->Opaque(b.index, x - b.left, y - b.top))
                return true;
    return false;
}

// ---- TBackgroundSprite

TBackgroundSprite::TBackgroundSprite(TSprite* parent) : TSprite(parent) { CanCollide = false; }

void TBackgroundSprite::SetMapSize(int width, int height) {
    mapWidth_ = width;
    mapHeight_ = height;
}

TRect TBackgroundSprite::BoundsRect() const {
    // A tiled background claims the whole surface, so it is always drawn.
    if (Tile) return Engine->SurfaceRect;
    if (!Image) return {};
    const int left = Trunc(WorldX()), top = Trunc(WorldY());
    return {left, top, left + Image->PatternWidth() * mapWidth_, top + Image->PatternHeight() * mapHeight_};
}

void TBackgroundSprite::DrawSelf() {
    if (!Image || mapWidth_ <= 0 || mapHeight_ <= 0) return;
    Surface& s = Engine->GetSurface();
    const int pw = Image->PatternWidth(), ph = Image->PatternHeight();
    const int x0 = Trunc(WorldX()), y0 = Trunc(WorldY());
    if (!Tile) {
        Image->DrawPattern(s, x0, y0, 0);
        return;
    }
    // Repeat the picture from (x0, y0) in both directions over the whole surface.
    int startX = x0 % pw, startY = y0 % ph;
    // The result of % keeps the dividend's sign, so a positive remainder is moved back one tile:
    // with 32-wide tiles, x0 = 50 starts at -14, while x0 = -50 gives -18 directly.
    if (startX > 0) startX -= pw;
    if (startY > 0) startY -= ph;
    for (int y = startY; y < s.Height(); y += ph)
        for (int x = startX; x < s.Width(); x += pw) Image->DrawPattern(s, x, y, 0);
}

// ---- TSpriteEngine

TSpriteEngine::TSpriteEngine(Surface& surface) : TSprite(nullptr), surface_(surface) {
    SurfaceRect = {0, 0, surface.Width(), surface.Height()};
}

// Cleared here rather than in ~TSprite, so the sprites' destructors still reach this engine's dead
// list and count.
TSpriteEngine::~TSpriteEngine() { Clear(); }

void TSpriteEngine::SweepDead() {
    // Last to first; each destructor takes itself off the list.
    while (!deadList_.empty()) delete deadList_.back();
}

void TSpriteEngine::DrawAll() {
    if (SurfaceReady) TSprite::DrawAll();
}

}  // namespace grostan
