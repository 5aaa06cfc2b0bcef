#include "platform/sdl/sdl_audio.h"

namespace grostan {
std::unique_ptr<AudioOutput> OpenSdlAudio(Mixer&) { return nullptr; }
}  // namespace grostan
