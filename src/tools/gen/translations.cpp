/*
 * Parses LANGUAGE=CATALOGUE arguments and builds each language's picture data. WriteTranslatedData
 * reads the catalogue and hands it to TranslatedPictures. TranslatedPictures redraws the art while
 * a SpeakTranslation for that catalogue is alive. It then compares each drawn picture with the
 * Russian picture of the same name. Only pictures that differ are kept, and a changed size is an
 * error. The kept pictures go to Data/<language>/Graphic.dxg beside a copy of the catalogue named
 * texts.mo.
 */
#include "translations.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include "gen.h"
#include "words.h"

namespace grostan::gen {

namespace {

// Compares sizes, pixels, pattern size and transparent colour, but not names, because callers pair
// items by name first.
bool SamePicture(const GraphicItem& a, const GraphicItem& b) {
    return a.picture.width == b.picture.width && a.picture.height == b.picture.height &&
           a.picture.pixels == b.picture.pixels && a.patternWidth == b.patternWidth &&
           a.patternHeight == b.patternHeight && a.transparentColor == b.transparentColor;
}

bool IsLanguageName(const std::string& s) {
    // Accepts two to eight lowercase ASCII letters: "de" passes, while "EN" and "pt_br" fail.
    if (s.size() < 2 || s.size() > 8) return false;
    for (const char c : s)
        if (c < 'a' || c > 'z') return false;
    return true;
}

}  // namespace

std::vector<Translation> ParseTranslations(std::span<char*> args) {
    std::vector<Translation> out;
    for (const char* arg : args) {
        const std::string a = arg;
        const size_t eq = a.find('=');
        // Rejects an argument with no '=', with a bad language, or with nothing after the '='.
        // "de=x.mo" becomes {"de", "x.mo"}, and "de=" fails.
        if (eq == std::string::npos || !IsLanguageName(a.substr(0, eq)) || eq + 1 == a.size())
            throw std::runtime_error("'" + a + "' is not LANGUAGE=CATALOGUE.mo");
        out.push_back({a.substr(0, eq), a.substr(eq + 1)});
    }
    return out;
}

std::vector<GraphicItem> TranslatedPictures(const MessageCatalogue& catalogue, const std::vector<GraphicItem>& russian,
                                            const std::string& language) {
    std::vector<GraphicItem> translated;
    {
        const SpeakTranslation speak(catalogue);
        AddGameplayArt(translated);
        AddInterfaceArt(translated);
        for (const std::string& text : speak.Untranslated())
            std::fprintf(stderr, "grostan-gen: %s: no translation of \"%s\", drawn in Russian\n", language.c_str(),
                         text.c_str());
    }
    std::map<std::string, const GraphicItem*> byName;
    // emplace keeps the first item if the Russian set repeats a name.
    for (const GraphicItem& item : russian) byName.emplace(item.name, &item);
    std::vector<GraphicItem> changed;
    for (GraphicItem& item : translated) {
        const auto found = byName.find(item.name);
        // Every translated picture must have a Russian counterpart, or the language is refused.
        if (found == byName.end()) throw std::runtime_error(language + ": a picture the Russian set lacks: " + item.name);
        const GraphicItem& original = *found->second;
        // Unchanged pictures are dropped, so the language folder holds only the pictures whose
        // words differ.
        if (SamePicture(item, original)) continue;
        // Hot rectangles, placements and recordings all rest on the sizes.
        if (item.picture.width != original.picture.width || item.picture.height != original.picture.height)
            throw std::runtime_error(language + ": the words changed the size of " + item.name);
        changed.push_back(std::move(item));
    }
    return changed;
}

void WriteTranslatedData(const std::filesystem::path& gameDir, const Translation& translation,
                         const std::vector<GraphicItem>& russian) {
    namespace fs = std::filesystem;
    const MessageCatalogue catalogue = ReadMessageCatalogue(translation.catalogue.string());
    const std::vector<GraphicItem> pictures = TranslatedPictures(catalogue, russian, translation.language);
    // For language "de" the folder is gameDir/Data/de, created along with any missing parents.
    const fs::path folder = gameDir / "Data" / translation.language;
    fs::create_directories(folder);
    WriteGraphicFile((folder / "Graphic.dxg").string(), pictures);
    // Overwriting lets a rerun replace a catalogue copied earlier.
    fs::copy_file(translation.catalogue, folder / "texts.mo", fs::copy_options::overwrite_existing);
    std::printf("grostan-gen: %s: %zu pictures in its words\n", translation.language.c_str(), pictures.size());
}

}  // namespace grostan::gen
