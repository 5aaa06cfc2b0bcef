#pragma once
// The drawing surface: an 800 x 600 16-bit picture presented in the window
// or scaled to the whole desktop. It can be initialised and finalised again
// and again (every switch between window and full screen) and reports both.

#include <functional>
#include <stdexcept>

#include "platform/host/host.h"
#include "platform/forms/message_dialog.h"
#include "platform/pixels/surface.h"

namespace grostan {

class DisplayModeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDXDraw {
public:
    explicit TDXDraw(Host& host) : host_(host), surface_(kSurfaceWidth, kSurfaceHeight) {}

    bool FullScreen = false;  // the surface options include full screen
    int DisplayWidth = kSurfaceWidth, DisplayHeight = kSurfaceHeight, DisplayBitCount = 16;
    std::function<void()> OnInitializing, OnInitialize, OnFinalize;

    // Throws DisplayModeError "Display mode cannot be changed (800x600 16bit)".
    void Initialize();
    void Finalize();
    bool Initialized() const { return initialized_; }
    // The surface can be drawn: initialised and not in the middle of a switch.
    bool CanDraw() const { return initialized_ && !switching_; }

    Surface& GetSurface() { return surface_; }
    // Presents the frame, with the information dialog over it while one is open.
    void Flip();
    const TMessageDialog* Overlay = nullptr;

private:
    Host& host_;
    Surface surface_;
    Surface composed_{0, 0};  // the frame with the dialog on top; the game's surface stays as drawn
    bool initialized_ = false;
    bool switching_ = false;
};

}  // namespace grostan
