#pragma once
// The language the interface's words are drawn in. Texts are written in
// Russian in the drawing code; while a translation is chosen, the text
// helpers draw its words instead, so each picture is made the same way in
// every language and keeps its name and size.

#include <set>
#include <string>

#include "platform/formats/message_catalogue.h"

namespace grostan::gen {

// The words of the current language for a Russian text: the text itself
// without a translation chosen, without Cyrillic in it (a number, a key's
// name, words already translated) or of a single letter (the letter
// pictures). A text the translation lacks stays Russian and is noted.
std::string Say(const std::string& russian);

// While alive, Say() answers from `translation`; the previous choice
// returns when it ends.
class SpeakTranslation {
public:
    explicit SpeakTranslation(const MessageCatalogue& translation);
    ~SpeakTranslation();
    SpeakTranslation(const SpeakTranslation&) = delete;
    SpeakTranslation& operator=(const SpeakTranslation&) = delete;

    // The Russian texts asked for that the translation lacks.
    const std::set<std::string>& Untranslated() const { return untranslated_; }

private:
    friend std::string Say(const std::string& russian);
    const MessageCatalogue& translation_;
    std::set<std::string> untranslated_;
    SpeakTranslation* previous_;
};

// While alive, Say() answers in Russian: for sizes that every language keeps.
class SpeakRussian {
public:
    SpeakRussian();
    ~SpeakRussian();
    SpeakRussian(const SpeakRussian&) = delete;
    SpeakRussian& operator=(const SpeakRussian&) = delete;

private:
    SpeakTranslation* previous_;
};

}  // namespace grostan::gen
