#pragma once
// The game's icon: a gunsight (red ring and dot, dark cross) on a pale disc.
// The window shows it, and the data generator writes it at every size the
// desktop asks for, so the taskbar, the menu and the window agree.

#include <cstdint>
#include <vector>

namespace grostan {

// size x size pixels, row by row, 0xAARRGGBB with straight (not
// premultiplied) alpha; the edges are smoothed by 4 x 4 subsamples.
std::vector<uint32_t> IconPixels(int size);

}  // namespace grostan
