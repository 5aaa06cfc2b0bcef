#pragma once
// Text the player types arrives from the window system as UTF-8; the game
// takes it one Windows-1251 character at a time, as key-press events.

#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace grostan {

// One KeyPress a character; characters with no Windows-1251 form are dropped.
std::vector<HostEvent> TypedCharacters(std::string_view utf8);

}  // namespace grostan
