#include "platform/sdl/session_end.h"

#include <SDL.h>
#include <windows.h>

#include "platform/system/signals.h"

namespace grostan {

namespace {

// Windows asks every window before the session ends (WM_QUERYENDSESSION),
// then tells it (WM_ENDSESSION). The game agrees at once and ends on its next
// turn of the message loop, as it does on SIGTERM. Only the window's messages
// pass here: a console Ctrl+C is the signals' business.
void SDLCALL OnWindowsMessage(void*, void*, unsigned int message, Uint64 wParam, Sint64) {
    if (message == WM_QUERYENDSESSION || (message == WM_ENDSESSION && wParam)) RequestShutdown();
}

}  // namespace

void WatchSessionEnd() { SDL_SetWindowsMessageHook(OnWindowsMessage, nullptr); }

}  // namespace grostan
