/*
 * Mixes up to kMaxVoices sound-effect voices and one music stream into 16-bit stereo. Play, Stop
 * and the query calls work under voicesMutex_ and SetMusic works under musicMutex_; Render takes
 * each lock only while mixing one block of at most 1024 frames. Each block is summed in float,
 * scaled by kMasterGain, passed through the peak limiter and rounded to int16, and clamped_ counts
 * every clamped value. A voice walks its source in 32.32 fixed point and interpolates linearly
 * between neighbouring frames.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace grostan {

namespace {
constexpr int kBlockFrames = 1024;  // Render mixes in blocks of at most this many frames
// Positions and steps carry 32 fraction bits, so one source frame is 1 << 32.
constexpr int kFixedShift = 32;
constexpr double kLookAheadSeconds = 0.002;  // enough to ramp down smoothly before a peak
constexpr double kReleaseSeconds = 0.08;     // back up without pumping or audible steps

// -1 dBFS on the 16-bit scale: 32767 * 10^(-1/20), about 29204.
float Ceiling() { return static_cast<float>(32767.0 * std::pow(10.0, Mixer::kCeilingDbfs / 20.0)); }

uint64_t PlaybackStep(const WaveItem& wave) {
    const uint64_t rate = static_cast<uint64_t>(wave.frequency > 0 ? wave.frequency : wave.sampleRate);
    // A nonzero frequency overrides the wave's own rate. A 22050 Hz wave gives (22050 << 32) /
    // 44100, which is 0.5 in 32.32, so each output frame advances half a source frame.
    return (rate << kFixedShift) / Mixer::kSampleRate;
}
}  // namespace

Mixer::Mixer()
    : voices_(kMaxVoices), mix_(static_cast<size_t>(kBlockFrames) * kChannels),
      musicBlock_(static_cast<size_t>(kBlockFrames) * kChannels),
      limiter_(kSampleRate, kChannels, Ceiling(), kLookAheadSeconds, kReleaseSeconds) {}

void Mixer::Start(Voice& voice, std::shared_ptr<const WaveItem> wave) {
    const float volume = static_cast<float>(wave->volume) / 100.0f;
    // A positive pan lowers only the left gain and a negative pan lowers only the right. For
    // example, volume 80 with pan 25 gives left 0.8 * 75 / 100 = 0.6 and right 0.8.
    voice.gainLeft = wave->pan > 0 ? volume * static_cast<float>(100 - wave->pan) / 100.0f : volume;
    voice.gainRight = wave->pan < 0 ? volume * static_cast<float>(100 + wave->pan) / 100.0f : volume;
    voice.step = PlaybackStep(*wave);
    voice.position = 0;
    voice.started = nextStart_++;
    // A wave with no frames never sounds, so FreeSlot can hand out its slot again at once.
    voice.sounding = wave->Frames() > 0;
    voice.wave = std::move(wave);
}

// Returns the first silent voice it meets; when every voice sounds, it returns the one with the
// smallest start number.
Mixer::Voice& Mixer::FreeSlot() {
    Voice* oldest = &voices_.front();
    for (auto& v : voices_) {
        if (!v.sounding) return v;
        if (v.started < oldest->started) oldest = &v;
    }
    return *oldest;  // every voice busy: the oldest sound gives way
}

void Mixer::Play(std::shared_ptr<const WaveItem> wave) {
    if (!wave) return;
    const std::lock_guard lock(voicesMutex_);
    Voice* oldest = nullptr;
    int copies = 0;
    for (auto& v : voices_) {
        // Counts the sounding copies of this exact wave object and remembers the oldest of them.
        if (!v.sounding || v.wave != wave) continue;
        ++copies;
        if (!oldest || v.started < oldest->started) oldest = &v;
    }
    // A looping wave keeps at most one voice: every other voice holding it is silenced, and the
    // oldest sounding copy, if there is one, restarts from position 0.
    if (wave->looping) {
        for (auto& v : voices_)
            if (v.wave == wave && &v != oldest) v.sounding = false;
        Start(oldest ? *oldest : FreeSlot(), std::move(wave));
        return;
    }
    // A maxCopies below 1 counts as 1, and reaching the limit implies at least one copy, so oldest
    // is set. With maxCopies 2 and two copies sounding, the older copy restarts.
    const bool atLimit = copies >= std::max(1, wave->maxCopies);
    Start(atLimit ? *oldest : FreeSlot(), std::move(wave));
}

void Mixer::Stop(const WaveItem* wave) {
    const std::lock_guard lock(voicesMutex_);
    for (auto& v : voices_) {
        if (v.wave.get() != wave) continue;
        v.sounding = false;
        // Unlike a voice that simply finishes in MixVoice, this drops the mixer's reference to the
        // wave at once.
        v.wave.reset();
    }
}

void Mixer::StopAll() {
    const std::lock_guard lock(voicesMutex_);
    for (auto& v : voices_) {
        v.sounding = false;
        v.wave.reset();
    }
}

int Mixer::Sounding(const WaveItem* wave) const {
    const std::lock_guard lock(voicesMutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sounding && v.wave.get() == wave; }));
}

std::vector<int64_t> Mixer::CopyPositions(const WaveItem* wave) const {
    std::vector<std::pair<uint64_t, int64_t>> copies;  // start order, position
    {
        const std::lock_guard lock(voicesMutex_);
        for (const auto& v : voices_)
            if (v.sounding && v.wave.get() == wave)
                copies.emplace_back(v.started, static_cast<int64_t>(v.position >> kFixedShift));
    }
    // Pairs sort by start number first, and start numbers are unique, so positions come out oldest
    // copy first.
    std::sort(copies.begin(), copies.end());
    std::vector<int64_t> positions;
    for (const auto& c : copies) positions.push_back(c.second);
    return positions;
}

void Mixer::SetMusic(MusicStream* music) {
    const std::lock_guard lock(musicMutex_);
    music_ = music;
}

MusicStream* Mixer::Music() const {
    const std::lock_guard lock(musicMutex_);
    return music_;
}

void Mixer::MixVoice(Voice& voice, float* mix, int frames) {
    const WaveItem& wave = *voice.wave;
    const int16_t* samples = wave.Samples().data();
    const uint64_t length = wave.Frames();
    const uint64_t end = length << kFixedShift;
    const bool stereo = wave.channels == 2;
    constexpr float kFraction = 1.0f / 4294967296.0f;

    for (int i = 0; i < frames; ++i) {
        // At the end, a one-shot voice stops; a looping voice wraps with the modulo and keeps its
        // fractional part.
        if (voice.position >= end) {
            if (!wave.looping) {
                voice.sounding = false;
                return;
            }
            voice.position %= end;
        }
        const uint64_t at = voice.position >> kFixedShift;
        // The interpolation partner is the next frame, or frame 0 when a loop wraps, or the last
        // frame repeated at the end of a one-shot.
        const uint64_t next = at + 1 < length ? at + 1 : (wave.looping ? 0 : at);
        // The low 32 bits are the fraction: 0x80000000 gives t = 0.5, halfway between the two
        // frames.
        const float t = static_cast<float>(voice.position & 0xffffffffu) * kFraction;
        if (stereo) {
            const float a = samples[2 * at], b = samples[2 * next];
            const float c = samples[2 * at + 1], d = samples[2 * next + 1];
            mix[2 * i] += (a + (b - a) * t) * voice.gainLeft;
            mix[2 * i + 1] += (c + (d - c) * t) * voice.gainRight;
        } else {
            const float a = samples[at], b = samples[next];
            const float v = a + (b - a) * t;
            // A mono sample feeds both sides, each scaled by its own pan gain.
            mix[2 * i] += v * voice.gainLeft;
            mix[2 * i + 1] += v * voice.gainRight;
        }
        voice.position += voice.step;
    }
}

void Mixer::Render(int16_t* out, int frames) {
    while (frames > 0) {
        const int block = std::min(frames, kBlockFrames);
        const size_t values = static_cast<size_t>(block) * kChannels;
        std::fill_n(mix_.begin(), values, 0.0f);
        {
            const std::lock_guard lock(voicesMutex_);
            for (auto& v : voices_)
                if (v.sounding) MixVoice(v, mix_.data(), block);
        }
        {
            const std::lock_guard lock(musicMutex_);
            if (music_) {
                // Holding musicMutex_ here is what lets SetMusic promise that the old stream is no
                // longer touched once it returns.
                music_->RenderMusic(musicBlock_.data(), block);
                for (size_t i = 0; i < values; ++i) mix_[i] += musicBlock_[i];
            }
        }
        for (size_t i = 0; i < values; ++i) mix_[i] *= kMasterGain;
        // The limiter runs after the master gain, so its ceiling applies to the final level.
        limiter_.Process(mix_.data(), block);
        ToPcm(mix_.data(), out, values);
        out += values;
        frames -= block;
    }
}

void Mixer::ToPcm(const float* mix, int16_t* out, size_t values) {
    uint64_t clamped = 0;  // stays 0 while the limiter works
    for (size_t i = 0; i < values; ++i) {
        const float v = mix[i];
        // The comparison adds 1 for each value outside the int16 range, before clamping it.
        clamped += v < -32768.0f || v > 32767.0f;
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(v, -32768.0f, 32767.0f)));
    }
    // One atomic add per block; relaxed order is enough for a counter that is only read.
    clamped_.fetch_add(clamped, std::memory_order_relaxed);
}

}  // namespace grostan
