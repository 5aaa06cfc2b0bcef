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

// The code Windows gives for keys it has no name for; every key press is
// delivered, so a key the table does not know still ends an advertisement.
inline constexpr uint16_t kUnnamedKey = 255;

// Every key has a code: modifiers, function keys and the keypad too (the
// keypad's digit keys are navigation keys while Num Lock is off, as on Windows).
uint16_t VirtualKeyFromUsage(uint32_t hidUsage, bool numLock = true);

}  // namespace grostan
