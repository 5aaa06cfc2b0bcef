#pragma once
// The real window, input and presentation over SDL2.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace grostan {

// The picture on the window's title bar and taskbar button: size x size
// pixels, row by row, 0xAARRGGBB with straight alpha. None: the system's own.
struct WindowIcon {
    int size = 0;
    std::vector<uint32_t> argb;
};

// Throws std::runtime_error when no window can be opened.
std::unique_ptr<Host> CreateSdlHost(const WindowIcon& icon = {});

// A message box for a failure before the window opens (a player who started
// the game from the desktop sees no terminal). Does nothing without a display.
// Titled with the game's name in the player's language (UTF-8), Гростан by default.
void ShowStartupError(const std::string& utf8, const std::string& titleUtf8 = {});

}  // namespace grostan
