#pragma once
// The data of the interface's other languages: for each translation, the
// pictures whose words it changes, as a collection that the game lays over
// the Russian one by name, and the translation itself for the game's own
// run-time texts.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/formats/graphic_file.h"
#include "platform/formats/message_catalogue.h"

namespace grostan::gen {

struct Translation {
    std::string language;           // "en": the folder Data/en/
    std::filesystem::path catalogue;  // compiled by msgfmt
};

// "LANGUAGE=CATALOGUE.mo" arguments; throws std::runtime_error naming a bad one.
std::vector<Translation> ParseTranslations(std::span<char*> args);

// Draws every picture again in the translation's words and keeps those that
// differ from `russian` (same names, same sizes). Prints each text the
// translation lacks: it stays Russian.
std::vector<GraphicItem> TranslatedPictures(const MessageCatalogue& catalogue, const std::vector<GraphicItem>& russian,
                                            const std::string& language);

// Writes Data/LANGUAGE/Graphic.dxg and Data/LANGUAGE/texts.mo under gameDir.
void WriteTranslatedData(const std::filesystem::path& gameDir, const Translation& translation,
                         const std::vector<GraphicItem>& russian);

}  // namespace grostan::gen
