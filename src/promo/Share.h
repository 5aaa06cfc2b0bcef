#pragma once
// The exit promo screen, described by "wdata/config.ini". Until its reader
// lands the screen is never enabled: quitting closes the game directly,
// exactly as when the description file is missing.

#include <cstdint>

namespace grostan {

class TShareScreen {
public:
    bool FEnabled = true;
    int32_t FButtonCount = 0;
    int32_t FCountdown = 0;

    void ReadPromoFile();
};

}  // namespace grostan
