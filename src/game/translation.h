#pragma once
// The game's own texts in the interface's language: the window's caption,
// the message boxes' title, the start-up messages. Pictures carry the rest
// of the words (Data/LANGUAGE/Graphic.dxg); this is the compiled translation
// shipped beside them, keyed by the Russian text.

#include <string>
#include <unordered_map>

#include "platform/system/language.h"

namespace grostan {

class TTranslation {
public:
    // Russian: every text as it is written.
    TTranslation() = default;

    // The language's texts from the data folder; Russian when the language
    // is Russian or its folder is not there (data made before it existed).
    // A damaged translation throws DataFileError, as a damaged collection does.
    static TTranslation Load(Language language);

    // The words for a Russian text, both in Windows-1251; the text itself
    // when the translation has none.
    std::string Say(const std::string& russian) const;

private:
    std::unordered_map<std::string, std::string> texts_;
};

// The data folder of a language's pictures and texts ("Data/en"); empty for
// Russian, whose data is the game's own.
std::string LanguageFolder(Language language);

// Whether the data folder holds what a language needs. Russian always.
bool LanguageAvailable(Language language);

}  // namespace grostan
