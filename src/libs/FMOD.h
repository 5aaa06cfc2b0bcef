#pragma once
// The music library's four calls: load, play, poll the order position and
// free an XM module. Implemented over libxmp; the module is mixed into the
// game's one audio stream through the mixer it is attached to.
//
// The game thread makes these calls; the mixer's audio thread renders the
// playing song. One song is heard at a time: playing a song replaces the
// one that was heard.

#include <cstdint>

namespace grostan {
class Mixer;
}

namespace FMOD {

using SongHandle = std::uintptr_t;  // 0: no song

// Where songs are mixed (null detaches). Without a mixer songs load, but
// nothing renders them: they are not heard and their position stays put.
void AttachMixer(grostan::Mixer* mixer);

SongHandle SongLoadFromFile(const char* fileName);  // UTF-8 name; 0 when missing or not a module
void SongPlay(SongHandle song);                     // from the start, looping forever
int SongGetOrder(SongHandle song);                  // order position as last rendered; 0 for a bad handle
void SongFree(SongHandle song);

}  // namespace FMOD
