#pragma once
// Windows virtual-key codes, which the game's key rules are written in, from
// the physical key pressed (its USB HID usage, which SDL's scancodes are).
// Like virtual-key codes on the original platform, a letter key gives its
// Latin letter under any layout, so P pauses with a Cyrillic layout too; the
// characters typed still follow the layout (they come as typed text).

#include <cstdint>

namespace grostan {

// The virtual-key codes the game's rules, its dialogs and its bot name.
inline constexpr uint16_t kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEsc = 27, kKeySpace = 32;
inline constexpr uint16_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
inline constexpr uint16_t kKeyP = 'P';

// 0 for keys the game never reads.
uint16_t VirtualKeyFromUsage(uint32_t hidUsage);

}  // namespace grostan
