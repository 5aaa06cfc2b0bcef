// grostan-data list FILE: one tab-separated line per item of a collection.

#include "platform/formats/data_file.h"
#include "tool.h"

namespace grostan::data {

int List(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1) throw UsageError{};
    const std::string& path = args[0];
    const std::vector<uint8_t> bytes = ReadInputFile(path);

    if (DetectKind(bytes) == CollectionKind::kSounds) {
        // name, channels, sample rate, frames, looping, max copies
        for (const WaveItem& it : ParseWaveFile(path, bytes))
            Print(out, "%s\t%d\t%d\t%zu\t%d\t%d\n", Cp1251ToUtf8(it.name).c_str(), it.channels, it.sampleRate,
                  it.Frames(), it.looping ? 1 : 0, it.maxCopies);
        return 0;
    }
    // name, picture width and height, pattern width and height, pattern count
    for (const GraphicItem& it : ParseGraphicFile(path, bytes)) {
        const PatternGrid grid = GridOf(it);
        Print(out, "%s\t%d\t%d\t%d\t%d\t%d\n", Cp1251ToUtf8(it.name).c_str(), it.picture.width, it.picture.height,
              grid.width, grid.height, grid.Count());
    }
    return 0;
}

}  // namespace grostan::data
