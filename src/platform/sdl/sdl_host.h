#pragma once
// The real window, input and presentation over SDL2.

#include <memory>

#include "platform/host.h"

namespace grostan {

// Throws std::runtime_error when no window can be opened.
std::unique_ptr<Host> CreateSdlHost();

}  // namespace grostan
