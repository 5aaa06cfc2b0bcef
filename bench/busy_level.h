#pragma once
// The game's busiest level on the headless host, set up through the game's
// own code: level 8's scene, its maximum soldiers and vehicles, the
// helicopter, bonuses rising, the plane and its rocket, explosions and the
// HUD. Each frame is one tick of the real frame loop.

#include "game/main_form.h"
#include "platform/headless/headless_host.h"

namespace grostan::bench {

class BusyLevel {
public:
    // Reads the collections from the working folder (run from build/game).
    BusyLevel();

    // Brings back what the last frames used up, so every frame shows the
    // full battle; the player never dies.
    void TopUp();
    // One tick of the frame loop, 30 ms of virtual time apart.
    void Frame();
    int Sprites() const { return form.SpriteEngine.SpriteCount; }

    HeadlessHost host;
    TApplication app{host};
    TMainForm form{app, host};

private:
    template <class T>
    int Count() const;
    void AddSoldier(int n);
    void AddVehicle(int kind, int n);
    int frames_ = 0;
};

}  // namespace grostan::bench
