#pragma once
// The real window, input and presentation over SDL2.

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace grostan {

// Throws std::runtime_error when no window can be opened.
std::unique_ptr<Host> CreateSdlHost();

// A message box for a failure before the window opens (a player who started
// the game from the desktop sees no terminal). Does nothing without a display.
void ShowStartupError(const std::string& utf8);

}  // namespace grostan
