#pragma once
// A game on the headless host with pictures of chosen sizes, for the
// gameplay tests: helpers to start a level, make enemies and hear sounds.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assets/asset_names.h"
#include "game/main_form.h"
#include "game/sprites.h"
#include "test_support.h"

namespace grostan::test {

// The first seed from which the generator's draws satisfy the predicate.
inline uint32_t SeedWhere(const std::function<bool(PascalRandom&)>& wanted) {
    for (uint32_t seed = 1;; ++seed) {
        PascalRandom r;
        r.RandSeed = seed;
        if (wanted(r)) return seed;
    }
}

struct PictureSize {
    int w, h;       // whole picture
    int pw = 0, ph = 0;  // pattern size (0: the whole picture)
};

class Gameplay : public ::testing::Test {
protected:
    HeadlessGame g;
    TMainForm& form = g.form;
    TSpriteEngine& engine = g.form.SpriteEngine;

    // Every required picture 8 x 8, except the given ones.
    void UsePictures(const std::map<std::string, PictureSize>& sizes) {
        std::vector<GraphicItem> items;
        for (const auto& name : assets::RequiredPictureNames()) {
            const auto it = sizes.find(name);
            if (it == sizes.end())
                items.push_back(SolidPicture(name, 8, 8, 0x1234));
            else
                items.push_back(SolidPicture(name, it->second.w, it->second.h, 0x1234, it->second.pw, it->second.ph));
        }
        form.ImageList.Assign(std::move(items));
    }

    // The game screen entered and the sprites of the intro set aside: an empty
    // running level 1 with nothing on the field.
    void RunningLevel() {
        form.SetScreen(gsGame);
        engine.Clear();
        form.Play.LevelIntro = false;
        Quiet();
    }

    void Frame() { form.GameFrame(); }

    bool Played(const std::string& name) { return form.DXWaveList.Find(name).Sounding() > 0; }
    void Quiet() { form.StopSound("all", 0); }

    template <class T>
    int CountOf() const {
        int n = 0;
        for (int i = 0; i < engine.ChildCount(); ++i)
            if (dynamic_cast<T*>(engine.Child(i)) && !engine.Child(i)->IsDead) ++n;
        return n;
    }
    template <class T>
    T* FirstOf() const {
        for (int i = 0; i < engine.ChildCount(); ++i)
            if (auto* s = dynamic_cast<T*>(engine.Child(i)); s && !s->IsDead) return s;
        return nullptr;
    }
};

}  // namespace grostan::test
