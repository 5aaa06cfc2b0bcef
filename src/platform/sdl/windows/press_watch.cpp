#include "platform/sdl/press_watch.h"

#include <SDL.h>
#include <windows.h>

namespace grostan {

namespace {

// SDL hands every message it takes from the window's queue to the hook
// before it handles it; button presses are posted, so each passes here.
void SDLCALL OnWindowsMessage(void* watch, void*, unsigned int message, Uint64, Sint64) {
    auto& presses = *static_cast<PressWatch*>(watch);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: presses.Count(SDL_BUTTON_LEFT); break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: presses.Count(SDL_BUTTON_MIDDLE); break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: presses.Count(SDL_BUTTON_RIGHT); break;
        default: break;
    }
}

}  // namespace

PressWatch::PressWatch() { SDL_SetWindowsMessageHook(OnWindowsMessage, this); }

PressWatch::~PressWatch() { SDL_SetWindowsMessageHook(nullptr, nullptr); }

int PressWatch::Take(int sdlButton) {
    if (sdlButton < 0 || sdlButton >= static_cast<int>(presses_.size())) return 0;
    const int presses = presses_[sdlButton];
    presses_[sdlButton] = 0;
    return presses;
}

void PressWatch::Count(int sdlButton) {
    if (sdlButton >= 0 && sdlButton < static_cast<int>(presses_.size())) ++presses_[sdlButton];
}

}  // namespace grostan
