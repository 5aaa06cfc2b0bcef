/*
 * Converts UTF-8 text to Windows-1251 and makes one key-press event per resulting byte; the event
 * carries only the character, with its key code and shift state left at their defaults.
 */
#include "platform/host/typed_text.h"

#include <string>

#include "platform/text/text.h"

namespace grostan {

std::vector<HostEvent> TypedCharacters(std::string_view utf8) {
    std::vector<HostEvent> events;
    for (const char ch : Utf8ToCp1251(std::string(utf8))) {
        HostEvent e;
        e.type = HostEvent::Type::kKeyPress;
        e.ch = static_cast<unsigned char>(ch);
        events.push_back(e);
    }
    return events;
}

}  // namespace grostan
