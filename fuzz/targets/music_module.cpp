// Music files (Music/*.xm) through the music library: loaded, played and
// rendered for a moment, freed.
#include <fstream>

#include "fuzz_support.h"
#include "libs/FMOD.h"
#include "platform/audio/mixer.h"

// Writes the input over song.xm in the scratch folder and loads it through the music library with
// a fresh mixer attached. A song that loads is played, rendered for four blocks of 1024 frames,
// asked its order, and freed. The mixer is detached before return because it lives on this call's
// stack.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grostan;
    fuzz::EnterScratchFolder();
    std::ofstream("song.xm", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                       static_cast<std::streamsize>(size));
    Mixer mixer;
    FMOD::AttachMixer(&mixer);
    const FMOD::SongHandle song = FMOD::SongLoadFromFile("song.xm");
    if (song) {
        FMOD::SongPlay(song);
        std::vector<int16_t> out(1024 * Mixer::kChannels);
        for (int i = 0; i < 4; ++i) mixer.Render(out.data(), 1024);
        FMOD::SongGetOrder(song);
        FMOD::SongFree(song);
    }
    FMOD::AttachMixer(nullptr);
    return 0;
}
