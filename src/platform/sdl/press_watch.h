#pragma once
// Mouse presses that SDL drops. On Windows SDL reads the buttons' state again
// when the pointer comes back into the window; after a press whose release
// the window manager took (its title bar's close button, under Wine) that
// state still says "held", so the player's next press is dropped as no change
// and only its release arrives: the game, which acts on presses, never hears
// the click. The watch sees the system's own press messages and hands SDL's
// queue the press it dropped, just before its release. Elsewhere SDL drops
// nothing and the watch does nothing.

#include <memory>

struct SDL_Window;

namespace grostan {

struct DroppedPresses;

class PressWatch {
public:
    explicit PressWatch(SDL_Window* window);
    ~PressWatch();
    PressWatch(const PressWatch&) = delete;
    PressWatch& operator=(const PressWatch&) = delete;

private:
    std::unique_ptr<DroppedPresses> presses_;
};

}  // namespace grostan
