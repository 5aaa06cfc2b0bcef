#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/system/language.h"

namespace grostan {

// The page chooses (?lang=, then the browser's languages: grostan-page.js),
// since its worker fetches that language's pictures before the game starts.
Language SystemLanguage() {
    char* code = reinterpret_cast<char*>(EM_ASM_INT({ return allocateUTF8(String(Module.grostanLanguage || "")); }));
    const std::optional<Language> chosen = LanguageFromCode(code ? code : "");
    std::free(code);
    return chosen.value_or(Language::kRussian);
}

}  // namespace grostan
