/*
 * Brings the display up and down through the host and presents frames; when the information dialog
 * must go on top, it first copies the game's surface into a second one.
 */
#include "platform/dx/dxdraw.h"

#include <algorithm>
#include <string>

namespace grostan {

void TDXDraw::Initialize() {
    // Re-initialising finalises first, so OnFinalize runs before OnInitializing.
    if (initialized_) Finalize();
    // CanDraw stays false through OnInitializing and the host's switch. On failure nothing is
    // marked initialised and OnInitialize is not called.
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

void TDXDraw::Flip() {
    if (!Overlay || !Overlay->IsOpen()) {
        host_.Present(surface_);
        return;
    }
    if (composed_.Width() != surface_.Width()) composed_ = Surface(surface_.Width(), surface_.Height());
    std::copy_n(surface_.Pixels(), static_cast<size_t>(surface_.Width()) * surface_.Height(), composed_.Pixels());
    Overlay->DrawOver(composed_, host_);
    host_.Present(composed_);
}

void TDXDraw::Finalize() {
    if (!initialized_) return;
    if (OnFinalize) OnFinalize();
    host_.FinalizeDisplay();
    initialized_ = false;
}

}  // namespace grostan
