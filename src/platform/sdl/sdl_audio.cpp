#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>

#include "platform/audio/mixer.h"

namespace grostan {

namespace {

constexpr int kBufferFrames = 512;  // about 12 ms at 44.1 kHz

// The open device, for the exit hook below; 0 while none is open.
std::atomic<SDL_AudioDeviceID> openDevice{0};

// A library may end the program with exit() from anywhere (Xlib does when the
// display goes and no handler of ours saw it first). Static objects the mixer
// reads, such as the song table, are then destroyed while the audio thread may
// still be mixing: locking the device first keeps the callback from running
// again. Registered after those objects exist, so it runs before they go.
void StopAudioAtExit() {
    if (const SDL_AudioDeviceID device = openDevice.exchange(0)) SDL_LockAudioDevice(device);
}

class SdlAudio final : public AudioOutput {
public:
    SdlAudio(SDL_AudioDeviceID device, int bufferFrames) : device_(device), bufferFrames_(bufferFrames) {}
    ~SdlAudio() override {
        openDevice = 0;
        SDL_CloseAudioDevice(device_);  // returns once the callback has finished
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int BufferFrames() const override { return bufferFrames_; }
    int SampleRate() const override { return Mixer::kSampleRate; }

private:
    SDL_AudioDeviceID device_;
    int bufferFrames_;
};

void SDLCALL FillBuffer(void* userdata, Uint8* stream, int len) {
    const int frames = len / static_cast<int>(Mixer::kChannels * sizeof(int16_t));
    static_cast<Mixer*>(userdata)->Render(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudio(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;

    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kChannels;
    want.samples = kBufferFrames;
    want.callback = FillBuffer;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the device wants, so the
    // callback always gets our rate, format and block size.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto output = std::make_unique<SdlAudio>(device, have.samples);
    static const bool hooked = std::atexit(StopAudioAtExit) == 0;
    (void)hooked;
    openDevice = device;
    SDL_PauseAudioDevice(device, 0);
    return output;
}

}  // namespace grostan
