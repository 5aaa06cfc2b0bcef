/*
 * Picks the system language from the process environment; an unset variable reads as empty.
 */
#include <cstdlib>

#include "platform/system/language.h"

namespace grostan {

Language SystemLanguage() {
    return LanguageFromEnvironment([](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value ? value : "");
    });
}

}  // namespace grostan
