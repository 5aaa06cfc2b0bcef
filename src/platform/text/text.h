#pragma once
// Windows-1251 text helpers: the game keeps its text in these bytes and
// converts only at the edges (window caption, typed text, file names shown).

#include <cstdint>
#include <string>

namespace grostan {

// Letter-case-insensitive comparison of Windows-1251 text (Latin and Cyrillic).
bool SameTextCp1251(const std::string& a, const std::string& b);
unsigned char LowerCp1251(unsigned char c);

std::string Cp1251ToUtf8(const std::string& cp1251);
// One code point as UTF-8 (a typed character, say); none past U+10FFFF.
void AppendUtf8(std::string& out, uint32_t code);
// Characters with no Windows-1251 form are dropped.
std::string Utf8ToCp1251(const std::string& utf8);

// A file name as our Windows-made settings files write it (backslashes
// between folders, Windows-1251 letters) in the form this system opens.
std::string LocalFileName(const std::string& cp1251);

}  // namespace grostan
