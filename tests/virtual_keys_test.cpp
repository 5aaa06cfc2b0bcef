// Key codes come from the physical key: the keys of the US letters and
// digits give their Latin codes whatever the layout prints on them, so the
// P key pauses under a Cyrillic layout (where it types "з").

#include <gtest/gtest.h>

#include "platform/host/virtual_keys.h"

namespace grostan {
namespace {

TEST(VirtualKeys, EveryPhysicalKeyGivesItsCode) {
    struct Row {
        uint32_t usage;  // USB HID usage of the physical key
        uint16_t code;
    };
    const Row rows[] = {
        {4, 'A'},   {19, 'P'},  {29, 'Z'},  {30, '1'},  {38, '9'},  {39, '0'},   // letters and digits
        {41, 27},   {40, 13},   {88, 13},   {42, 8},    {44, 32},   {43, 9},     // Esc, Enter (both), Backspace, Space, Tab
        {80, 37},   {82, 38},   {79, 39},   {81, 40},                            // arrows
        {225, 16},  {229, 16},  {224, 17},  {228, 17},  {226, 18},  {230, 18},   // Shift, Ctrl, Alt, left and right
        {227, 91},  {231, 92},  {101, 93},  {57, 20},   {83, 144},  {72, 19},    // Windows keys, menu, Caps/Num Lock, Pause
        {58, 112},  {69, 123},  {104, 124}, {115, 135},                          // F1, F12, F13, F24
        {98, 96},   {89, 97},   {97, 105},  {99, 110},  {84, 111},  {85, 106},   // keypad 0, 1, 9, point, /, *
        {86, 109},  {87, 107},                                                   // keypad - +
        {45, 189},  {46, 187},  {53, 192},  {56, 191},  {100, 226},              // punctuation, non-US backslash
        {73, 45},   {76, 46},   {74, 36},   {77, 35},   {75, 33},   {78, 34},    // the navigation block
        {0, kUnnamedKey}, {102, kUnnamedKey}, {232, kUnnamedKey},               // keys without a name still arrive
    };
    for (const Row& row : rows) EXPECT_EQ(VirtualKeyFromUsage(row.usage), row.code) << "usage " << row.usage;
}

TEST(VirtualKeys, KeypadDigitsNavigateWithNumLockOff) {
    const uint16_t codes[] = {35, 40, 34, 37, 12, 39, 36, 38, 33, 45, 46};  // keypad 1..9, 0, point
    for (uint32_t usage = 89; usage <= 99; ++usage)
        EXPECT_EQ(VirtualKeyFromUsage(usage, false), codes[usage - 89]) << "usage " << usage;
    EXPECT_EQ(VirtualKeyFromUsage(88, false), 13);   // Enter stays Enter
    EXPECT_EQ(VirtualKeyFromUsage(19, false), 'P');  // Num Lock leaves the letters alone
}

}  // namespace
}  // namespace grostan
