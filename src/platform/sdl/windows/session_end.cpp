#include "platform/sdl/session_end.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

namespace grostan {

// Windows asks every top-level window before the session ends
// (WM_QUERYENDSESSION), then tells it (WM_ENDSESSION), and may end the
// process the moment the window has answered. Both are sent, not posted: they
// reach the window's procedure directly and never pass SDL's message hook or
// its event queue. So the game's window procedure is wrapped, and the game
// ends in order before the question is answered.
struct SessionEndHook {
    HWND window = nullptr;
    WNDPROC sdlProcedure = nullptr;
    std::function<void()> ending;
};

namespace {

constexpr wchar_t kHookProperty[] = L"Grostan.SessionEnd";

LRESULT CALLBACK SessionEndProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* hook = static_cast<const SessionEndHook*>(GetPropW(window, kHookProperty));
    if (!hook) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_QUERYENDSESSION) {
        hook->ending();
        return TRUE;  // the game has ended; the session may go on ending
    }
    if (message == WM_ENDSESSION && wParam) hook->ending();  // asked of another window only
    return CallWindowProcW(hook->sdlProcedure, window, message, wParam, lParam);
}

HWND WindowHandle(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
    return info.info.win.window;
}

}  // namespace

SessionEndWatch::SessionEndWatch(SDL_Window* window, std::function<void()> ending)
    : hook_(std::make_unique<SessionEndHook>()) {
    hook_->window = WindowHandle(window);
    hook_->ending = std::move(ending);
    if (!hook_->window || !SetPropW(hook_->window, kHookProperty, hook_.get())) return;
    hook_->sdlProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hook_->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SessionEndProcedure)));
    if (!hook_->sdlProcedure) RemovePropW(hook_->window, kHookProperty);
}

SessionEndWatch::~SessionEndWatch() {
    if (!hook_->window || !hook_->sdlProcedure) return;
    SetWindowLongPtrW(hook_->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook_->sdlProcedure));
    RemovePropW(hook_->window, kHookProperty);
}

}  // namespace grostan
