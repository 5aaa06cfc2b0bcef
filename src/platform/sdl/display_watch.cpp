/*
 * Catches the loss of the X11 display connection so that Xlib does not end the process. An I/O
 * error handler raises an atomic flag and prints one line, and an empty exit handler keeps Xlib
 * from calling exit(). WatchDisplayLoss must run first, because KeepWatchingDisplay reinstalls the
 * handler only once watching is set. Each X11 call first asks SDL for the window's native handles
 * and gives up when the window is not on X11; built without the X11 driver, the functions do
 * nothing or return false.
 */
#include "platform/sdl/display_watch.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace grostan {

namespace {

// Atomic because the handler runs on whichever thread met the error, while the game loop reads the
// flag through DisplayLost.
std::atomic<bool> displayLost{false};
std::atomic<bool> watching{false};

#if defined(SDL_VIDEO_DRIVER_X11)
// Called by Xlib on the thread that found the connection broken; returns into
// Xlib, which marks the connection dead and lets every later call fail quietly.
int OnIoError(Display* display) {
    // The exchange lets only the first error print a message; later errors find the flag already
    // set.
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
    // SDL_GetWindowWMInfo needs the version filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The I/O error handler is set for the whole process, but the exit handler only for this
    // window's display.
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(info.info.x11.display, StayAlive, nullptr);
    watching = true;
#else
    (void)window;
#endif
}

void KeepWatchingDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (watching.load()) XSetIOErrorHandler(OnIoError);
#endif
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
#if defined(SDL_VIDEO_DRIVER_X11)
    // Once the connection is gone, no X call is made at all.
    if (DisplayLost()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int mask = 0;
    // Only the window-relative coordinates are kept; the root coordinates, child and button mask
    // are thrown away. Xlib returns False when the pointer is on another screen.
    return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y, &mask);
#else
    (void)window, (void)x, (void)y;
    return false;
#endif
}

}  // namespace grostan
