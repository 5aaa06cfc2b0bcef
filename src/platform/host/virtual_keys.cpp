#include "platform/host/virtual_keys.h"

#include <array>
#include <utility>

namespace grostan {

namespace {

// USB HID keyboard usages.
constexpr uint32_t kA = 4, kZ = 29, k1 = 30, k9 = 38, k0 = 39;
constexpr uint32_t kF1 = 58, kF12 = 69, kF13 = 104, kF24 = 115;
constexpr uint32_t kKeypad1 = 89, kKeypad0 = 98, kKeypadPoint = 99;

// Usage → virtual-key code for the keys outside the runs above.
constexpr std::array<std::pair<uint32_t, uint16_t>, 47> kNamed{{
    {40, 13},  {41, 27},  {42, 8},   {43, 9},   {44, 32},                        // Enter, Esc, Backspace, Tab, Space
    {45, 189}, {46, 187}, {47, 219}, {48, 221}, {49, 220}, {50, 220},            // - = [ ] \ and the non-US #
    {51, 186}, {52, 222}, {53, 192}, {54, 188}, {55, 190}, {56, 191},            // ; ' ` , . /
    {57, 20},  {70, 44},  {71, 145}, {72, 19},                                   // Caps Lock, Print Screen, Scroll Lock, Pause
    {73, 45},  {74, 36},  {75, 33},  {76, 46},  {77, 35},  {78, 34},             // Insert, Home, Page Up, Delete, End, Page Down
    {79, 39},  {80, 37},  {81, 40},  {82, 38},                                   // arrows
    {83, 144}, {84, 111}, {85, 106}, {86, 109}, {87, 107}, {88, 13},             // Num Lock, keypad / * - + Enter
    {100, 226}, {101, 93},                                                       // non-US backslash, menu key
    {224, 17}, {225, 16}, {226, 18}, {227, 91}, {228, 17}, {229, 16}, {230, 18}, {231, 92},  // Ctrl Shift Alt Win, left then right
}};

// The keypad's 1..9, 0 and point with Num Lock off.
constexpr std::array<uint16_t, 11> kKeypadNavigation{35, 40, 34, 37, 12, 39, 36, 38, 33, 45, 46};

}  // namespace

uint16_t VirtualKeyFromUsage(uint32_t usage, bool numLock) {
    if (usage >= kA && usage <= kZ) return static_cast<uint16_t>('A' + (usage - kA));
    if (usage >= k1 && usage <= k9) return static_cast<uint16_t>('1' + (usage - k1));
    if (usage == k0) return '0';
    if (usage >= kF1 && usage <= kF12) return static_cast<uint16_t>(112 + (usage - kF1));
    if (usage >= kF13 && usage <= kF24) return static_cast<uint16_t>(124 + (usage - kF13));
    if (usage >= kKeypad1 && usage <= kKeypadPoint) {
        const uint32_t i = usage - kKeypad1;
        if (!numLock) return kKeypadNavigation[i];
        if (usage == kKeypad0) return 96;
        if (usage == kKeypadPoint) return 110;
        return static_cast<uint16_t>(97 + i);
    }
    for (const auto& [named, code] : kNamed)
        if (named == usage) return code;
    return kUnnamedKey;
}

}  // namespace grostan
