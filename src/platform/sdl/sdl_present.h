#pragma once
// Putting the game's surface on the window: the renderer to use and the
// per-frame conversion, upload and present.

#include <SDL.h>

#include <cstdint>

#include "platform/pixels/frame_output.h"
#include "platform/pixels/surface.h"

namespace grostan {

// The window's renderer. An OpenGL driver that rasterises in software (Mesa's
// llvmpipe under Xvfb or a machine without a graphics driver) costs several
// times more per frame than SDL's own software renderer drawing through shared
// memory, so such a driver is set aside. SDL_RENDER_DRIVER still decides when
// it is set. Null when no renderer can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

// Widens each frame into a streaming texture of the window's pixel format and
// presents it. A frame equal to the one on the window (a screen standing
// still) is skipped: no conversion, upload or present, only a compare.
class FramePresenter {
public:
    // Throws std::runtime_error when the texture cannot be made.
    explicit FramePresenter(SDL_Renderer* renderer);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // True when the frame went to the window, false when it was skipped.
    bool Present(const Surface& surface, uint64_t nowMs);
    // The window lost its picture or changed size: the next frame goes out
    // whatever it shows.
    void Invalidate() { unchanged_.Invalidate(); }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    UnchangedFrames unchanged_;
};

// Window events after which the window needs its picture drawn again.
bool WindowNeedsRedraw(const SDL_Event& event);

}  // namespace grostan
