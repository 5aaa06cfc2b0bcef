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
        case kEscape: return kKeyEsc;
        case kReturn:
        case kKeypadEnter: return kKeyEnter;
        case kBackspace: return kKeyBackspace;
        case kSpace: return kKeySpace;
        case kTab: return kKeyTab;
        case kLeft: return kKeyLeft;
        case kUp: return kKeyUp;
        case kRight: return kKeyRight;
        case kDown: return kKeyDown;
        default: return 0;
    }
}

}  // namespace grostan
