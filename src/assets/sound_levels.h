#pragma once
// How loud the game's sounds are made. The data generator masters the sound
// collection and the music to these levels; tests check the built files.

namespace grostan::assets {

// Every effect and the announcer's words: the loudest 400 ms of the mono
// sample, in LUFS. One level for all, so no sound drowns another by accident.
inline constexpr double kEffectLoudnessLufs = -18.0;
// How far a mastered effect may land from that level: a short click cannot
// be made as loud as a long roar without crushing it, so a little under is allowed.
inline constexpr double kEffectLoudnessBelowDb = 5.0;
inline constexpr double kEffectLoudnessAboveDb = 0.5;
// Sample peaks of the effects stay under this.
inline constexpr double kEffectCeilingDbfs = -1.0;

}  // namespace grostan::assets
