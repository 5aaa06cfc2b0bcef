#pragma once
// The sprite engine: one flat tree of sprites under the engine's root, moved,
// swept and drawn once per frame. A sprite belongs to its parent from the
// moment it is constructed (the base constructor links it in) and is freed
// by the parent: killed sprites at the next SweepDead, all at once by Clear.
// Create sprites with NewSprite<T>(root, ...) and never delete them yourself.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/dx/image_list.h"
#include "platform/pixels/rounding.h"
#include "platform/pixels/surface.h"

namespace grostan {

class TSpriteEngine;

class TSprite {
public:
    explicit TSprite(TSprite* parent);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    TSpriteEngine* Engine = nullptr;
    TSprite* Parent = nullptr;
    bool IsDead = false;
    bool CanCollide = true;
    bool CanMove = true;
    bool Visible = true;
    double X = 0, Y = 0;
    int Width = 0, Height = 0;

    int Z() const { return z_; }
    void SetZ(int value);
    void Kill();

    int ChildCount() const { return static_cast<int>(children_.size()); }
    TSprite* Child(int index) const;
    void Clear();  // frees every child at once

    void MoveAll(int moveCount);
    void DrawAll();
    int CollideAll();

    double WorldX() const { return Parent ? X + Parent->WorldX() : X; }
    double WorldY() const { return Parent ? Y + Parent->WorldY() : Y; }

    // The per-sprite operations the game overrides.
    virtual void OnHit(TSprite* other, bool& done);
    virtual void DrawSelf();
    virtual void MoveStep(int moveCount);
    virtual TRect BoundsRect() const;
    virtual bool Overlaps(TSprite* other);

protected:
    explicit TSprite(std::nullptr_t);  // the root: no parent, no engine

private:
    void InsertIntoDrawList(TSprite* child);
    void RemoveFromDrawList(TSprite* child);
    void Collide(TSprite* self, int& count, bool& done);

    int z_ = 0;
    std::vector<TSprite*> children_;  // creation order; owned
    std::vector<TSprite*> drawList_;  // ascending Z
};

class TImageSprite : public TSprite {
public:
    using TSprite::TSprite;

    const TPictureCollectionItem* Image = nullptr;
    int AnimFrames = 0;
    int AnimFirst = 0;
    double AnimFrame = 0;
    double AnimRate = 0;
    bool AnimLoop = false;
    uint8_t Angle = 0;
    int Alpha = 255;
    bool PixelCheck = false;

    int FrameIndex() const { return Trunc(AnimFrame) + AnimFirst; }

    void DrawSelf() override;
    void MoveStep(int moveCount) override;
    bool Overlaps(TSprite* other) override;
};

class TBackgroundSprite : public TSprite {
public:
    explicit TBackgroundSprite(TSprite* parent);

    const TPictureCollectionItem* Image = nullptr;
    bool Tile = false;
    void SetMapSize(int width, int height);

    void DrawSelf() override;
    TRect BoundsRect() const override;

private:
    int mapWidth_ = 0, mapHeight_ = 0;
};

class TSpriteEngine : public TSprite {
public:
    explicit TSpriteEngine(Surface& surface);
    ~TSpriteEngine() override;

    Surface& GetSurface() const { return surface_; }
    TRect SurfaceRect{0, 0, kSurfaceWidth, kSurfaceHeight};
    bool SurfaceReady = true;  // DrawAll does nothing while the surface is not initialised
    int SpriteCount = 0;

    void SweepDead();
    void DrawAll();  // the root's draw pass, guarded by SurfaceReady

private:
    friend class TSprite;
    Surface& surface_;
    std::vector<TSprite*> deadList_;
};

// The engine's creation rule: the new sprite is owned by its parent.
template <class T, class... Args>
T* NewSprite(Args&&... args) {
    return new T(std::forward<Args>(args)...);
}

// Kills every child of the root that is a T (or derives from it); the count
// is taken once before the walk.
template <class T>
void KillAllOf(TSprite& root) {
    const int count = root.ChildCount();
    for (int i = 0; i < count; ++i)
        if (auto* s = dynamic_cast<T*>(root.Child(i))) s->Kill();
}

}  // namespace grostan
