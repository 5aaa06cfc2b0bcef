#include "platform/sdl/display_watch.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace grostan {

namespace {

std::atomic<bool> displayLost{false};

#if defined(SDL_VIDEO_DRIVER_X11)
// Called by Xlib on the thread that found the connection broken; returns into
// Xlib, which marks the connection dead and lets every later call fail quietly.
int OnIoError(Display* display) {
    if (!displayLost.exchange(true)) {
        const char* name = display ? DisplayString(display) : nullptr;
        std::fprintf(stderr, "grostan: the display %s went away; the game ends\n", name ? name : "");
        std::fflush(stderr);
    }
    return 0;
}

// Without this, Xlib calls exit() after the handler above.
void StayAlive(Display*, void*) {}
#endif

}  // namespace

void WatchDisplayLoss(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(info.info.x11.display, StayAlive, nullptr);
#else
    (void)window;
#endif
}

bool DisplayLost() { return displayLost.load(); }

}  // namespace grostan
