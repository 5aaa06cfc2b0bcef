/*
 * Switches the display in and out of use, wrapping the host's calls in the caller's optional hooks
 * and tracking whether a display is live.
 */
#include "platform/dxdraw.h"

#include <string>

namespace grostan {

void TDXDraw::Initialize() {
    // Re-initializing finalizes first, so OnFinalize runs before the new mode is set.
    if (initialized_) Finalize();
    switching_ = true;
    if (OnInitializing) OnInitializing();
    const bool ok = host_.InitializeDisplay(FullScreen);
    switching_ = false;
    if (!ok)
        throw DisplayModeError("Display mode cannot be changed (" + std::to_string(DisplayWidth) + "x" +
                               std::to_string(DisplayHeight) + " " + std::to_string(DisplayBitCount) + "bit)");
    initialized_ = true;
    if (OnInitialize) OnInitialize();
}

void TDXDraw::Finalize() {
    if (!initialized_) return;
    if (OnFinalize) OnFinalize();
    host_.FinalizeDisplay();
    initialized_ = false;
}

}  // namespace grostan
