#include "platform/host/virtual_keys.h"

namespace grostan {

namespace {

// USB HID keyboard usages.
constexpr uint32_t kA = 4, kZ = 29, k1 = 30, k9 = 38, k0 = 39;
constexpr uint32_t kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44;
constexpr uint32_t kRight = 79, kLeft = 80, kDown = 81, kUp = 82, kKeypadEnter = 88;

}  // namespace

uint16_t VirtualKeyFromUsage(uint32_t usage) {
    if (usage >= kA && usage <= kZ) return static_cast<uint16_t>('A' + (usage - kA));
    if (usage >= k1 && usage <= k9) return static_cast<uint16_t>('1' + (usage - k1));
    switch (usage) {
        case k0: return '0';
        case kEscape: return 27;
        case kReturn:
        case kKeypadEnter: return 13;
        case kBackspace: return 8;
        case kSpace: return 32;
        case kTab: return 9;
        case kLeft: return 37;
        case kUp: return 38;
        case kRight: return 39;
        case kDown: return 40;
        default: return 0;
    }
}

}  // namespace grostan
