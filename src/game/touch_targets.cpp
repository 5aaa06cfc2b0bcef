#include "game/touch_targets.h"

#include <algorithm>
#include <cstdint>

namespace grostan {

namespace {

// Distance along one axis from v to the range lo..hi; 0 inside it.
int Gap(int v, int lo, int hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; }

}  // namespace

std::optional<TouchPoint> TouchTarget(std::span<const layout::HotRect> buttons, int x, int y) {
    std::optional<TouchPoint> best;
    int64_t bestDistance = 0;
    for (const layout::HotRect& b : buttons) {
        const int dx = Gap(x, b.X1, b.X2), dy = Gap(y, b.Y1, b.Y2);
        if (dx > kTouchMargin || dy > kTouchMargin) continue;
        const int64_t distance = int64_t{dx} * dx + int64_t{dy} * dy;
        if (best && distance >= bestDistance) continue;  // the first of equally near ones stays
        best = TouchPoint{std::clamp(x, b.X1, b.X2), std::clamp(y, b.Y1, b.Y2)};
        bestDistance = distance;
    }
    return best;
}

}  // namespace grostan
