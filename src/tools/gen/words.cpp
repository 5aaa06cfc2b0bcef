/*
 * Say() answers through one file-wide pointer to the innermost live SpeakTranslation, or null for
 * Russian. Each guard saves the pointer it replaces and puts it back when destroyed, so guards
 * must end in the reverse order of their creation. Texts that the chosen translation lacks are
 * collected in that translation's guard.
 */
#include "words.h"

#include <algorithm>

namespace grostan::gen {

namespace {

// Pictures are drawn on one thread; the choice is the generator's own.
SpeakTranslation* current = nullptr;

bool HasCyrillic(const std::string& utf8) {
    // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3.
    return std::any_of(utf8.begin(), utf8.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
}

size_t CodePoints(const std::string& utf8) {
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

SpeakTranslation::SpeakTranslation(const MessageCatalogue& translation)
    : translation_(translation), previous_(current) {
    current = this;
}

SpeakTranslation::~SpeakTranslation() { current = previous_; }

SpeakRussian::SpeakRussian() : previous_(current) { current = nullptr; }

SpeakRussian::~SpeakRussian() { current = previous_; }

std::string Say(const std::string& russian) {
    // CodePoints counts letters, not bytes: "Да" is four bytes but two letters, so it is looked
    // up, while a lone Cyrillic letter is returned as it is.
    if (!current || !HasCyrillic(russian) || CodePoints(russian) < 2) return russian;
    const auto found = current->translation_.find(russian);
    if (found != current->translation_.end()) return found->second;
    current->untranslated_.insert(russian);
    return russian;
}

}  // namespace grostan::gen
