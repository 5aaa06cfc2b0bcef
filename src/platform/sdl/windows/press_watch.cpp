#include "platform/sdl/press_watch.h"

#include <SDL.h>
#include <windows.h>
#include <windowsx.h>

#include <array>

namespace grostan {

// Per SDL button (left 1, middle 2, right 3): a press message the system
// delivered that SDL has not yet turned into an event, and where it was.
struct DroppedPresses {
    struct Press {
        bool waiting = false;
        int x = 0, y = 0;  // in the window's client area
    };
    Uint32 windowId = 0;
    std::array<Press, 4> presses;
};

namespace {

int ButtonOf(unsigned int message, bool& down) {
    down = true;
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return SDL_BUTTON_LEFT;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: return SDL_BUTTON_MIDDLE;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: return SDL_BUTTON_RIGHT;
        default: break;
    }
    down = false;
    switch (message) {
        case WM_LBUTTONUP: return SDL_BUTTON_LEFT;
        case WM_MBUTTONUP: return SDL_BUTTON_MIDDLE;
        case WM_RBUTTONUP: return SDL_BUTTON_RIGHT;
        default: return 0;
    }
}

// SDL hands the hook every message it takes from the queue, before it
// handles it; button messages are posted, so each passes here in order.
void SDLCALL OnWindowsMessage(void* data, void*, unsigned int message, Uint64, Sint64 lParam) {
    auto& state = *static_cast<DroppedPresses*>(data);
    bool down = false;
    const int button = ButtonOf(message, down);
    if (button == 0) return;
    DroppedPresses::Press& press = state.presses[static_cast<size_t>(button)];
    if (down) {
        press = {true, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        return;
    }
    if (!press.waiting) return;
    // A release, and SDL never reported its press: queue the press first.
    press.waiting = false;
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = state.windowId;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = press.x;
    event.button.y = press.y;
    SDL_PushEvent(&event);  // the renderer's watch maps it to the picture, as SDL's own
}

// Every press SDL queues, its own or the one queued above, answers the message.
int SDLCALL OnQueuedEvent(void* data, SDL_Event* event) {
    auto& state = *static_cast<DroppedPresses*>(data);
    if (event->type == SDL_MOUSEBUTTONDOWN && event->button.button < state.presses.size())
        state.presses[event->button.button].waiting = false;
    return 0;
}

}  // namespace

PressWatch::PressWatch(SDL_Window* window) : presses_(std::make_unique<DroppedPresses>()) {
    presses_->windowId = SDL_GetWindowID(window);
    SDL_AddEventWatch(OnQueuedEvent, presses_.get());
    SDL_SetWindowsMessageHook(OnWindowsMessage, presses_.get());
}

PressWatch::~PressWatch() {
    SDL_SetWindowsMessageHook(nullptr, nullptr);
    SDL_DelEventWatch(OnQueuedEvent, presses_.get());
}

}  // namespace grostan
