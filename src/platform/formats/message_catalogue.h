#pragma once
// A translation compiled by msgfmt (a GNU ".mo" file): each original text
// with its translation, both UTF-8. The build compiles po/<language>.po; the
// generator and the game read the result, so nothing of gettext is needed
// when the game runs.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace grostan {

// Original text to translation. The catalogue's header (the empty original)
// is left out; so are texts msgfmt left untranslated.
using MessageCatalogue = std::unordered_map<std::string, std::string>;

// Throws DataFileError naming `name` when the bytes are not a catalogue.
MessageCatalogue ParseMessageCatalogue(const std::string& name, std::span<const uint8_t> bytes);
MessageCatalogue ReadMessageCatalogue(const std::string& path);

}  // namespace grostan
