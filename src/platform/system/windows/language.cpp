#include <windows.h>

#include "platform/system/language.h"

namespace grostan {

// The language of the user's Windows interface, not of their number formats.
Language SystemLanguage() { return LanguageFromWindowsId(GetUserDefaultUILanguage()); }

}  // namespace grostan
