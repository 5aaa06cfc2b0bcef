/*
 * Maps Russian texts to a language's words, read from the compiled catalogue in that language's
 * data folder; Russian needs no file and leaves every text as written. Load builds the map once,
 * turning both sides from UTF-8 into Windows-1251, so Say can look texts up with the game's own
 * strings.
 */
#include "game/translation.h"

#include <filesystem>

#include "platform/formats/message_catalogue.h"
#include "platform/system/game_folders.h"
#include "platform/text/text.h"

namespace grostan {

std::string LanguageFolder(Language language) {
    if (language == Language::kRussian) return {};
    return "Data/" + std::string(LanguageCode(language));
}

bool LanguageAvailable(Language language) {
    if (language == Language::kRussian) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(Utf8Path(DataFile(LanguageFolder(language) + "/texts.mo")), ec);
}

TTranslation TTranslation::Load(Language language) {
    TTranslation t;
    if (!LanguageAvailable(language) || language == Language::kRussian) return t;
    // Converted once here: the game keeps its text in Windows-1251.
    for (const auto& [russian, words] : ReadMessageCatalogue(DataFile(LanguageFolder(language) + "/texts.mo")))
        t.texts_.emplace(Utf8ToCp1251(russian), Utf8ToCp1251(words));
    return t;
}

std::string TTranslation::Say(const std::string& russian) const {
    const auto found = texts_.find(russian);
    // A text with no entry, or any text under Russian, comes back unchanged.
    return found == texts_.end() ? russian : found->second;
}

}  // namespace grostan
