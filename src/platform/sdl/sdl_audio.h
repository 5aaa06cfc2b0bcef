#pragma once
// Opens the SDL audio device pulling from a mixer; null when there is none.

#include <memory>

#include "platform/host/audio_output.h"

namespace grostan {
class Mixer;
std::unique_ptr<AudioOutput> OpenSdlAudio(Mixer& mixer);
}  // namespace grostan
