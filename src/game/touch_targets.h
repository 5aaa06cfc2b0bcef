#pragma once
// Buttons under a finger. A fingertip covers more than the pixel the
// screen reports, and on a phone the menus' buttons are smaller than a
// thumb: a tap just outside a button's hot rectangle still means that
// button. The pictures stay as they are; only where a touch lands moves.
// A mouse keeps the exact rectangles.

#include <optional>
#include <span>

#include "assets/layout.h"

namespace grostan {

// How far outside its rectangle a tap still reaches a button, in surface
// pixels: on a 390 px tall phone (0.65 CSS px a surface pixel) it makes
// the thinnest buttons (27 px, the send mark) 44 CSS px tall.
inline constexpr int kTouchMargin = 24;

struct TouchPoint {
    int x = 0, y = 0;
};

// Where a tap at (x, y) lands among a screen's buttons: the point itself
// when it is on one; else the nearest point of the nearest button within
// the margin (the nearer button wins where two margins meet); nothing when
// no button is that close.
std::optional<TouchPoint> TouchTarget(std::span<const layout::HotRect> buttons, int x, int y);

}  // namespace grostan
