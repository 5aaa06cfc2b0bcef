#pragma once
// The mouse presses as the window system delivered them, for the one case
// where SDL drops a press. On Windows SDL reads the buttons' state again when
// the pointer comes back into the window; after a press whose release the
// window manager took (on its title bar's close button, under Wine) that
// state still says "held", so the player's next press is dropped as no change
// and only its release arrives. Counting the system's own press messages
// tells such a release from one whose press the game has seen.

#include <array>

namespace grostan {

class PressWatch {
public:
    PressWatch();
    ~PressWatch();
    PressWatch(const PressWatch&) = delete;
    PressWatch& operator=(const PressWatch&) = delete;

    // The system's presses of an SDL button since the last call; always 0
    // where the system does not tell them apart from SDL's own.
    int Take(int sdlButton);
    void Count(int sdlButton);

private:
    std::array<int, 4> presses_{};  // by SDL button: left 1, middle 2, right 3
};

}  // namespace grostan
