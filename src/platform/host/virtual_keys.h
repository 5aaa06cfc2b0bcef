#pragma once
// Windows virtual-key codes, which the game's key rules are written in, from
// the physical key pressed (its USB HID usage, which SDL's scancodes are).
// Like virtual-key codes on the original platform, a letter key gives its
// Latin letter under any layout, so P pauses with a Cyrillic layout too; the
// characters typed still follow the layout (they come as typed text).

#include <cstdint>

namespace grostan {

// 0 for keys the game never reads.
uint16_t VirtualKeyFromUsage(uint32_t hidUsage);

}  // namespace grostan
