#pragma once
// Every picture and sound name the game asks its collections for. The data
// generator builds from the same lists and a test checks the built files
// against them, so a name can never be missing at run time.

#include <string>
#include <vector>

namespace grostan::assets {

// Names are Windows-1251 bytes (the letter pictures carry Cyrillic letters).
std::vector<std::string> RequiredPictureNames();
std::vector<std::string> RequiredSoundNames();

// Picture name parts used by the game's own lookups.
std::string EnemyPicture(int kind, const char* suffix);  // "terror" + kind + suffix
std::string LetterPicture(unsigned char cp1251Letter);    // "Bukva_" + letter
std::string DoubledDigitPicture(char digit);              // "Bukva_" + digit twice
inline const char* const kCursorPicture = "Bukva_prefix";

// Enemy picture suffixes per kind (1..8).
std::vector<const char*> EnemySuffixes(int kind);

// Music track file of a track name ("1", "2", "3").
std::string MusicFile(const std::string& track);

}  // namespace grostan::assets
