/*
 * Maps codes, browser tags, locale settings and Windows language identifiers to the two languages.
 * Codes compare case-insensitively once any region, encoding or modifier is dropped.
 */
#include "platform/system/language.h"

#include <cctype>
#include <string>

namespace grostan {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The language part of "en_US.UTF-8@euro" or "en-GB".
std::string_view Primary(std::string_view name) {
    // With no separator, find_first_of gives npos and substr keeps the whole name; "en-GB" gives
    // "en".
    return name.substr(0, name.find_first_of("_-.@"));
}

}  // namespace

std::string_view LanguageCode(Language language) { return language == Language::kEnglish ? "en" : "ru"; }

std::optional<Language> LanguageFromCode(std::string_view code) {
    const std::string lower = Lower(code);
    if (lower == "en") return Language::kEnglish;
    if (lower == "ru") return Language::kRussian;
    return std::nullopt;
}

std::optional<Language> LanguageFromTag(std::string_view tag) { return LanguageFromCode(Primary(tag)); }

std::optional<Language> LanguageFromLocale(std::string_view setting) {
    while (!setting.empty()) {
        const size_t colon = setting.find(':');
        const std::string_view entry = setting.substr(0, colon);
        // A C or POSIX entry ends the search at Russian even when a later entry names English:
        // "C:en" gives Russian.
        if (entry == "C" || entry == "POSIX" || entry.starts_with("C.")) return Language::kRussian;
        if (const std::optional<Language> found = LanguageFromCode(Primary(entry))) return found;
        if (colon == std::string_view::npos) break;
        setting.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

Language LanguageFromWindowsId(uint16_t languageId) {
    constexpr uint16_t kPrimaryMask = 0x3ff, kEnglish = 0x09;
    // The low ten bits hold the primary language: 0x0809 masks to 0x09, English; any other primary
    // language gives Russian.
    return (languageId & kPrimaryMask) == kEnglish ? Language::kEnglish : Language::kRussian;
}

}  // namespace grostan
