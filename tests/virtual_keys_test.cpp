// Key codes come from the physical key: the keys of the US letters and
// digits give their Latin codes whatever the layout prints on them, so the
// P key pauses under a Cyrillic layout (where it types "з").

#include <gtest/gtest.h>

#include "platform/host/virtual_keys.h"

namespace grostan {
namespace {

TEST(VirtualKeys, PhysicalKeysGiveTheCodesTheGameReads) {
    struct Row {
        uint32_t usage;  // USB HID usage of the physical key
        uint16_t code;
    };
    const Row rows[] = {
        {4, 'A'},  {19, 'P'}, {29, 'Z'}, {30, '1'}, {38, '9'}, {39, '0'},   // letters and digits
        {41, 27},  {40, 13},  {88, 13},  {42, 8},   {44, 32},  {43, 9},     // Esc, Enter (both), Backspace, Space, Tab
        {80, 37},  {82, 38},  {79, 39},  {81, 40},                         // arrows
        {0, 0},    {45, 0},   {100, 0},  {226, 0},                         // unknown, minus, non-US backslash, Alt
    };
    for (const Row& row : rows) EXPECT_EQ(VirtualKeyFromUsage(row.usage), row.code) << "usage " << row.usage;
}

}  // namespace
}  // namespace grostan
