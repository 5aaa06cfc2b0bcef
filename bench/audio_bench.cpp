// Mixing cost: 16 effect voices and an XM track, rendered in device-sized
// blocks the way the audio thread does.

#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "../tests/tiny_xm.h"
#include "bench.h"
#include "libs/FMOD.h"
#include "platform/system/game_folders.h"
#include "platform/audio/mixer.h"

using grostan::Mixer;
using grostan::WaveItem;

namespace {

constexpr int kVoices = 16;
constexpr int kDeviceBlock = 512;
constexpr int kSeconds = 5;  // averaged over several seconds for a steadier figure

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Looping noise-like tones at the rates our effects use, so every voice
// sounds the whole time and the resampling path is exercised.
std::shared_ptr<const WaveItem> Effect(int index) {
    auto w = std::make_shared<WaveItem>();
    w->name = "voice" + std::to_string(index);
    w->channels = index % 4 == 0 ? 2 : 1;
    w->sampleRate = index % 2 ? 22050 : 44100;
    w->looping = true;
    w->pan = (index * 37) % 201 - 100;
    w->volume = 30;
    const int frames = w->sampleRate;
    for (int i = 0; i < frames * w->channels; ++i)
        w->samples.push_back(static_cast<int16_t>(8000 * std::sin(0.01 * i * (index + 1))));
    return w;
}

std::string TrackPath() {
    const std::string game = grostan::DataFile("Music/2.xm");
    if (std::filesystem::exists(game)) return game;
    const auto own = (std::filesystem::temp_directory_path() / "grostan_bench.xm").string();
    tiny_xm::WriteModule(own, {.orders = 8, .rows = 64, .channels = 8, .speed = 6, .bpm = 125});
    return own;
}

}  // namespace

double MeasureMixCpuFraction() {
    Mixer mixer;
    std::vector<std::shared_ptr<const WaveItem>> effects;
    for (int i = 0; i < kVoices; ++i) {
        effects.push_back(Effect(i));
        mixer.Play(effects.back());
    }
    FMOD::AttachMixer(&mixer);
    const FMOD::SongHandle song = FMOD::SongLoadFromFile(TrackPath().c_str());
    FMOD::SongPlay(song);

    std::vector<int16_t> block(kDeviceBlock * Mixer::kChannels);
    mixer.Render(block.data(), kDeviceBlock);  // warm-up

    const int frames = Mixer::kSampleRate * kSeconds;
    const double start = ThreadCpuSeconds();
    for (int done = 0; done < frames; done += kDeviceBlock)
        mixer.Render(block.data(), std::min(kDeviceBlock, frames - done));
    const double cpu = ThreadCpuSeconds() - start;

    FMOD::SongFree(song);
    FMOD::AttachMixer(nullptr);
    return cpu / kSeconds;
}
