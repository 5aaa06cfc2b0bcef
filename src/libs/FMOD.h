#pragma once
// The music library's four calls: load, play, poll the order position and
// free an XM module. Implemented over libxmp; the module is mixed into the
// game's one audio stream through the mixer it is attached to.

#include <cstdint>

namespace grostan {
class Mixer;
}

namespace FMOD {

using SongHandle = std::uintptr_t;  // 0: no song

// Where loaded songs are mixed; without a mixer songs load and report
// their position but are not heard.
void AttachMixer(grostan::Mixer* mixer);

SongHandle SongLoadFromFile(const char* fileName);
void SongPlay(SongHandle song);
int SongGetOrder(SongHandle song);
void SongFree(SongHandle song);

}  // namespace FMOD
