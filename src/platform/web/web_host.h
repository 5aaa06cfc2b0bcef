#pragma once
// The game's window in a web page: a canvas, DOM input and Web Audio.

#include <memory>

#include "platform/host/host.h"

namespace grostan {

// The page must have a canvas with the id "canvas"; the font the game draws
// with must be loaded (see page.js) before text is measured.
std::unique_ptr<Host> CreateWebHost();

}  // namespace grostan
