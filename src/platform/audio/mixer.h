#pragma once
// Our software mixer: sound-effect voices and one music stream mixed into
// 44.1 kHz interleaved 16-bit stereo.
//
// Everything is summed in float and scaled by the master gain; a look-ahead
// peak limiter then keeps the sum under full scale, so a busy scene gets
// quieter for a moment instead of being clamped. The limiter delays the
// output by a couple of milliseconds (LatencyFrames), well within one
// device buffer.
//
// The game thread starts and stops voices and attaches the music stream; the
// audio device's thread calls Render. Both sides meet under short locks, so
// Render can also be driven offline (tests, benchmark) with no device at all.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/peak_limiter.h"
#include "platform/formats/wave_file.h"

namespace grostan {

// A source of music frames at the mixer's rate, rendered on the audio thread.
class MusicStream {
public:
    virtual ~MusicStream() = default;
    // Writes `frames` interleaved stereo frames (silence when it has none).
    virtual void RenderMusic(int16_t* stereo, int frames) = 0;
};

class Mixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 64;
    static constexpr float kMasterGain = 0.5f;  // headroom for a busy scene; the limiter catches the rest
    static constexpr double kCeilingDbfs = -1.0;  // the limiter's ceiling

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Plays `wave` by its own settings. A looping wave is stopped, rewound
    // and played looped, so it never sounds twice. Otherwise a new copy
    // starts, overlapping the ones still sounding; at the wave's copy limit
    // the oldest copy restarts instead.
    void Play(std::shared_ptr<const WaveItem> wave);
    void Stop(const WaveItem* wave);  // every copy
    void StopAll();

    // Copies of `wave` sounding now, and their play positions in source
    // frames, oldest copy first.
    int Sounding(const WaveItem* wave) const;
    std::vector<int64_t> CopyPositions(const WaveItem* wave) const;

    // The one music stream; null detaches it. Once this returns the audio
    // thread no longer touches the previous stream.
    void SetMusic(MusicStream* music);
    MusicStream* Music() const;

    // Audio thread: mixes `frames` interleaved stereo frames into `out`.
    void Render(int16_t* out, int frames);

    // Frames between a sample entering the mix and leaving Render.
    int LatencyFrames() const { return limiter_.LatencyFrames(); }
    // Samples the conversion to 16 bits had to clamp since the mixer was made.
    uint64_t ClampedSamples() const { return clamped_.load(std::memory_order_relaxed); }

private:
    struct Voice {
        std::shared_ptr<const WaveItem> wave;  // kept until the slot is reused
        bool sounding = false;
        uint64_t position = 0;  // source frame, 32.32 fixed point
        uint64_t step = 0;      // source frames per output frame, 32.32
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
        uint64_t started = 0;   // start order: smaller is older
    };

    void Start(Voice& voice, std::shared_ptr<const WaveItem> wave);
    Voice& FreeSlot();
    static void MixVoice(Voice& voice, float* mix, int frames);
    void ToPcm(const float* mix, int16_t* out, size_t values);

    mutable std::mutex voicesMutex_;
    std::vector<Voice> voices_;
    uint64_t nextStart_ = 1;

    mutable std::mutex musicMutex_;
    MusicStream* music_ = nullptr;

    // Render's scratch, touched only by the rendering thread.
    std::vector<float> mix_;
    std::vector<int16_t> musicBlock_;
    PeakLimiter limiter_;
    std::atomic<uint64_t> clamped_{0};
};

}  // namespace grostan
