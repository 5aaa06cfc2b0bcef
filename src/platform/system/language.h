#pragma once
// The interface's language: Russian, the game's own, unless the player or
// the system asks for one we have a translation of. The rules that read the
// systems' answers live here once; each system's folder says how it asks
// (SystemLanguage).

#include <cstdint>
#include <optional>
#include <string_view>

namespace grostan {

enum class Language : uint8_t { kRussian, kEnglish };

// "ru", "en": the command line's --lang, the page's ?lang=, the data folder
// of a translation (Data/en/).
std::string_view LanguageCode(Language language);
std::optional<Language> LanguageFromCode(std::string_view code);

// A language tag as browsers and HTTP send it ("en-GB", "ru", "*"): the
// language we have that it names, if any. Case is ignored.
std::optional<Language> LanguageFromTag(std::string_view tag);

// One locale setting ("en_US.UTF-8", "ru_RU", "C", or LANGUAGE's list
// "fr:en_GB"): the first language we have that it names. The C and POSIX
// locales are the untranslated game, Russian.
std::optional<Language> LanguageFromLocale(std::string_view setting);

// The first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG, read through
// `variable` (empty when unset), that names a language we have; else Russian.
template <typename Variable>
Language LanguageFromEnvironment(Variable&& variable) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const std::optional<Language> found = LanguageFromLocale(variable(name))) return *found;
    return Language::kRussian;
}

// A Windows language identifier (GetUserDefaultUILanguage): its primary
// language, English or Russian; anything else Russian.
Language LanguageFromWindowsId(uint16_t languageId);

// The language the system asks for: the environment on POSIX systems, the
// user's interface language on Windows, the page's ?lang= and then the
// browser's languages on the web.
Language SystemLanguage();

}  // namespace grostan
