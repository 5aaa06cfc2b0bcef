#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/system/language.h"

namespace grostan {

namespace {

// The page's ?lang= value, then the browser's languages in its order of
// preference, one per line.
std::string PageLanguages() {
    char* text = reinterpret_cast<char*>(EM_ASM_INT({
        var wanted = [];
        var asked = new URLSearchParams(location.search).get("lang");
        if (asked) wanted.push(asked);
        var browser = navigator.languages || [navigator.language || ""];
        for (var i = 0; i < browser.length; i++) wanted.push(browser[i]);
        return allocateUTF8(wanted.join("\n"));
    }));
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

}  // namespace

Language SystemLanguage() {
    const std::string wanted = PageLanguages();
    size_t start = 0;
    while (start <= wanted.size()) {
        const size_t end = std::min(wanted.find('\n', start), wanted.size());
        if (const std::optional<Language> found = LanguageFromTag(std::string_view(wanted).substr(start, end - start)))
            return *found;
        start = end + 1;
    }
    return Language::kRussian;
}

}  // namespace grostan
