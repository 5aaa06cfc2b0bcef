#include "platform/sdl/display_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace grostan {

namespace {

std::atomic<bool> displayLost{false};
std::atomic<bool> watching{false};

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

// The window's X11 connection and window; false when SDL drives another
// video driver (Wayland, a dummy display) for this window.
bool X11Window(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void WatchDisplayLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Window(window, info)) return;
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(info.info.x11.display, StayAlive, nullptr);
    watching = true;
}

void KeepWatchingDisplay() {
    if (watching.load()) XSetIOErrorHandler(OnIoError);
}

bool DisplayLost() { return displayLost.load(); }

void IgnoreRootPropertyChanges(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, root, &attributes))
        XSelectInput(display, root, attributes.your_event_mask & ~PropertyChangeMask);
#else
    (void)window;
#endif
}

bool ServerPointerPosition(SDL_Window* window, int& x, int& y) {
    SDL_SysWMinfo info;
    if (DisplayLost() || !X11Window(window, info)) return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int mask = 0;
    return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y, &mask);
}

}  // namespace grostan
