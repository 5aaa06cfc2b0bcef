// The sound collection (Data/Music.dxw): parsed, then every sound mixed for a moment.
#include <memory>

#include "fuzz_support.h"
#include "platform/audio/mixer.h"
#include "platform/formats/data_file.h"
#include "platform/formats/wave_file.h"

// Only parsed collections reach the mixer, because a DataFileError from ParseWaveFile ends the run
// with 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grostan;
    std::vector<WaveItem> items;
    try {
        items = ParseWaveFile("fuzz.dxw", std::vector<uint8_t>(data, data + size));
    } catch (const DataFileError&) {
        return 0;
    }
    Mixer mixer;
    // Each item is moved into its own shared const WaveItem before Play, so the vector's entries
    // are left moved-from.
    for (auto& item : items) mixer.Play(std::make_shared<const WaveItem>(std::move(item)));
    // The buffer holds 256 frames of Mixer::kChannels samples each, which matches the frame count
    // passed to Render.
    std::vector<int16_t> out(256 * Mixer::kChannels);
    mixer.Render(out.data(), 256);
    return 0;
}
