// grostan-data unpack FILE DIR: every item as a PNG or WAV file plus the
// manifest that pack reads back.

#include <cstdio>
#include <filesystem>

#include "manifest.h"
#include "platform/formats/data_file.h"

namespace grostan::data {

namespace {

// The manifest is tab-separated UTF-8: a name must survive that unchanged.
std::string ManifestName(const std::string& file, const std::string& cp1251Name) {
    // Tab, CR and LF are the same bytes in Windows-1251 and UTF-8, so they can be checked on the
    // raw name.
    if (cp1251Name.find_first_of("\t\r\n") != std::string::npos)
        throw DataFileError(file + ": the name '" + Cp1251ToUtf8(cp1251Name) + "' holds a tab or line break");
    const std::string utf8 = Cp1251ToUtf8(cp1251Name);
    // The name must come back byte for byte from UTF-8, or pack could not restore it. Utf8ToCp1251
    // may itself throw a DataFileError naming the file.
    if (Utf8ToCp1251(utf8, file) != cp1251Name)
        throw DataFileError(file + ": the name '" + utf8 + "' has a byte that is no Windows-1251 letter");
    return utf8;
}

void UnpackPictures(const std::string& file, const std::vector<uint8_t>& bytes, const std::filesystem::path& dir,
                    std::ostream& out) {
    const std::vector<GraphicItem> items = ParseGraphicFile(file, bytes);
    // The header is the first line, followed by one line per item.
    std::string manifest = ManifestHeader(CollectionKind::kPictures) + "\n";
    for (size_t i = 0; i < items.size(); ++i) {
        const GraphicItem& it = items[i];
        // The stem is built from the item's index and the count of items, so names that differ
        // only in case still get distinct files.
        const std::string png = SafeFileStem(i, items.size(), it.name) + ".png";
        WritePng((dir / png).string(), it.picture, it.transparentColor);
        char settings[96];
        // Picture fields after the name: pattern width and height, skip width and height, and the
        // key as four hex digits, for example F81F.
        std::snprintf(settings, sizeof settings, "\t%d\t%d\t%d\t%d\t%04X\n", it.patternWidth, it.patternHeight,
                      it.skipWidth, it.skipHeight, it.transparentColor);
        manifest += png + "\t" + ManifestName(file, it.name) + settings;
    }
    // The manifest is written only after every item has been written, so an exception partway
    // through writes no manifest.
    WriteWholeFile((dir / kManifestName).string(), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    Print(out, "%zu pictures unpacked into %s\n", items.size(), dir.string().c_str());
}

void UnpackSounds(const std::string& file, const std::vector<uint8_t>& bytes, const std::filesystem::path& dir,
                    std::ostream& out) {
    const std::vector<WaveItem> items = ParseWaveFile(file, bytes);
    std::string manifest = ManifestHeader(CollectionKind::kSounds) + "\n";
    for (size_t i = 0; i < items.size(); ++i) {
        const WaveItem& it = items[i];
        const std::string wav = SafeFileStem(i, items.size(), it.name) + ".wav";
        WriteWav((dir / wav).string(), it);
        char settings[96];
        // Sound fields after the name: looping as 0 or 1, frequency, pan, volume and maxCopies.
        std::snprintf(settings, sizeof settings, "\t%d\t%d\t%d\t%d\t%d\n", it.looping ? 1 : 0, it.frequency, it.pan,
                      it.volume, it.maxCopies);
        manifest += wav + "\t" + ManifestName(file, it.name) + settings;
    }
    WriteWholeFile((dir / kManifestName).string(), std::vector<uint8_t>(manifest.begin(), manifest.end()));
    Print(out, "%zu sounds unpacked into %s\n", items.size(), dir.string().c_str());
}

}  // namespace

int Unpack(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw UsageError{};
    const std::string& file = args[0];
    const std::filesystem::path dir = args[1];
    const std::vector<uint8_t> bytes = ReadInputFile(file);

    std::error_code error;
    // An existing folder is not an error; other failures come back through `error` instead of an
    // exception.
    std::filesystem::create_directories(dir, error);
    if (error) throw DataFileError(dir.string() + ": cannot create the folder (" + error.message() + ")");

    // An unknown magic takes the picture path, where the parser names the file in its error.
    if (DetectKind(bytes) == CollectionKind::kSounds) {
        UnpackSounds(file, bytes, dir, out);
    } else {
        UnpackPictures(file, bytes, dir, out);
    }
    return 0;
}

}  // namespace grostan::data
