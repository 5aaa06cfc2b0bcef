#include "platform/sdl/sdl_present.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace grostan {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The name of the OpenGL implementation behind the renderer just made, when
// it is one; empty otherwise.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool RasterisesInSoftware(const std::string& glRenderer) {
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (glRenderer.find(soft) != std::string::npos) return true;
    return false;
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    // The window's own framebuffer (shared memory on X11), not one more GL texture.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen && SDL_strcasecmp(chosen, "software") == 0) return SoftwareRenderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer && !chosen && RasterisesInSoftware(GlRendererName(renderer))) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer ? renderer : SoftwareRenderer(window);
}

FramePresenter::FramePresenter(SDL_Renderer* renderer) : renderer_(renderer) {
    // The window's own 32-bit format: we widen the pixels while writing them
    // into the texture, and the copy to the window is then a plain copy.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kSurfaceWidth, kSurfaceHeight);
    if (!texture_) throw std::runtime_error(std::string("cannot create the surface: ") + SDL_GetError());
}

FramePresenter::~FramePresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool FramePresenter::Present(const Surface& s, uint64_t nowMs) {
    if (!unchanged_.MustPresent(s, nowMs)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    ToXrgb8888(s, pixels, pitch);
    SDL_UnlockTexture(texture_);
    // The bars around a letterboxed picture need clearing; a window of the
    // picture's own size is covered whole by it.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != s.Width() || h != s.Height()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

bool WindowNeedsRedraw(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

}  // namespace grostan
