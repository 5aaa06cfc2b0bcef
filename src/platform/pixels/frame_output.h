#pragma once
// What the window gets from a frame, kept apart from SDL so it can be tested
// without a window: whether a frame needs to reach the window at all (a screen
// that stands still, a menu or a dialog, gives the same picture every tick),
// and the frame in the window's or the page's 32-bit pixels.

#include <cstdint>
#include <vector>

#include "platform/pixels/surface.h"

namespace grostan {

class UnchangedFrames {
public:
    // A still frame goes out again after this long anyway, for window systems
    // that lose a window's picture without telling.
    static constexpr uint64_t kRefreshMs = 1000;

    // True when `frame` must be presented: it differs from the last one
    // presented, the window asked for its picture again, or the refresh time
    // has passed. A true answer records `frame` as the one on the window.
    bool MustPresent(const Surface& frame, uint64_t nowMs);
    // The window lost its picture or changed size.
    void Invalidate() { stale_ = true; }

private:
    std::vector<uint16_t> shown_;
    bool stale_ = true;
    uint64_t shownAtMs_ = 0;
};

// Writes the frame as 32-bit XRGB8888 rows `pitchBytes` apart (a window's
// texture), each colour's top bits repeated into its low bits so white stays white.
void ToXrgb8888(const Surface& frame, void* dest, int pitchBytes);

// The same colours as bytes red, green, blue, alpha (opaque) in memory order,
// row after row with no gap: a web canvas's image data.
void ToRgbaBytes(const Surface& frame, uint8_t* dest);

}  // namespace grostan
