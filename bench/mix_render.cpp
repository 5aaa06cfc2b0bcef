// The real mix, rendered offline: the game on a headless host plays a busy
// minute (the level intro and a long fight at the busiest level) while its
// mixer renders into memory in device-sized blocks, in step with virtual time.

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench.h"
#include "game/main_form.h"
#include "assets/asset_names.h"
#include "game/enemies.h"
#include "game/sprites.h"
#include "platform/system/game_folders.h"
#include "platform/headless/headless_host.h"
#include "platform/audio/loudness.h"
#include "platform/audio/mixer.h"

namespace {

using namespace grostan;

constexpr int kDeviceBlock = 512;
constexpr uint64_t kFrameMs = 30;
constexpr int kFramesPerShot = 3;  // a fast trigger finger: about eleven shots a second
constexpr int kBusiestLevel = 10;  // the soldier limit and spawn chance have levelled off by here

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the scripted player aims at: a bonus if one is up, else the first enemy.
bool Target(TSpriteEngine& engine, int& x, int& y) {
    const TImageSprite* target = nullptr;
    for (int i = 0; i < engine.ChildCount(); ++i) {
        const auto* s = dynamic_cast<const TImageSprite*>(engine.Child(i));
        if (!s || s->IsDead) continue;
        if (dynamic_cast<const TBonus*>(s)) {
            target = s;
            break;
        }
        if (!target && dynamic_cast<const TTerror*>(s)) target = s;
    }
    if (!target) return false;
    x = static_cast<int>(target->X) + target->Width / 2;
    y = static_cast<int>(target->Y) + target->Height / 2;
    return true;
}

// Renders whatever the mixer owes up to the host's clock.
class OfflineDevice {
public:
    explicit OfflineDevice(Mixer& mixer) : mixer_(mixer), meter_(Mixer::kSampleRate, Mixer::kChannels) {}

    void CatchUp(uint64_t elapsedMs) {
        const uint64_t due = elapsedMs * Mixer::kSampleRate / 1000;
        std::vector<int16_t> block(static_cast<size_t>(kDeviceBlock) * Mixer::kChannels);
        while (rendered_ + kDeviceBlock <= due) {
            const double start = ThreadCpuSeconds();
            mixer_.Render(block.data(), kDeviceBlock);
            cpu_ += ThreadCpuSeconds() - start;
            rendered_ += kDeviceBlock;
            for (const int16_t v : block) peak_ = std::max(peak_, std::abs(static_cast<int>(v)));
            meter_.Add(block.data(), kDeviceBlock);
        }
    }

    MixFigures Figures() const {
        MixFigures f;
        f.rendered = true;
        f.clippedSamples = mixer_.ClampedSamples();
        f.peakDbfs = peak_ > 0 ? 20.0 * std::log10(peak_ / 32768.0) : LoudnessMeter::kSilence;
        f.loudnessLufs = meter_.IntegratedLufs();
        f.cpuFraction = cpu_ / (static_cast<double>(rendered_) / Mixer::kSampleRate);
        return f;
    }

private:
    Mixer& mixer_;
    LoudnessMeter meter_;
    uint64_t rendered_ = 0;
    double cpu_ = 0.0;
    int peak_ = 0;
};

// Max minus min of every effect's loudness as played (its volume setting applied).
double EffectsSpread(TDXWaveList& waves) {
    double quietest = 1e9, loudest = -1e9;
    for (int i = 0; i < waves.Count(); ++i) {
        const WaveItem& w = waves.Item(i).Wave();
        if (w.volume <= 0) continue;
        const double lufs = EffectLoudness(w.Samples(), w.sampleRate) + 20.0 * std::log10(w.volume / 100.0);
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
    }
    return loudest >= quietest ? loudest - quietest : 0.0;
}

}  // namespace

MixFigures MeasureBusyMix(uint64_t gameMs) {
    if (!std::filesystem::exists(DataFile(kMusicFile)) || !std::filesystem::exists(DataFile(assets::MusicFile("2"))))
        return {};

    HeadlessHost host;
    TApplication app(host);
    TMainForm form(app, host);
    form.Create();
    Mixer& mixer = form.DXSound.GetMixer();
    OfflineDevice device(mixer);
    const uint64_t start = host.NowMs();

    form.SetScreen(gsGame);
    form.FLevel = kBusiestLevel - 1;
    form.NextLevel();  // the intro of the busiest level: banner, number and "Fight"

    for (int frame = 0; host.NowMs() - start < gameMs; ++frame) {
        form.FLives = std::max(form.FLives, 2);  // a player who never runs out of lives
        int x = 0, y = 0;
        if (frame % kFramesPerShot == 0 && Target(form.SpriteEngine, x, y)) {
            HostEvent move;
            move.x = x;
            move.y = y;
            HostEvent down = move, up = move;
            down.type = HostEvent::Type::kMouseDown;
            up.type = HostEvent::Type::kMouseUp;
            host.Post(move);
            host.Post(down);
            host.Post(up, host.NowMs() + kFrameMs / 2);
        }
        app.RunUntil(host.NowMs() + kFrameMs);
        device.CatchUp(host.NowMs() - start);
    }
    MixFigures figures = device.Figures();
    figures.effectsSpreadDb = EffectsSpread(form.DXWaveList);
    return figures;
}
