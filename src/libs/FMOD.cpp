#include "libs/FMOD.h"

namespace FMOD {

void AttachMixer(grostan::Mixer*) {}
SongHandle SongLoadFromFile(const char*) { return 0; }
void SongPlay(SongHandle) {}
int SongGetOrder(SongHandle) { return 0; }
void SongFree(SongHandle) {}

}  // namespace FMOD
