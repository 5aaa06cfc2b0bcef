#pragma once
// Windows-1251 text helpers: the game keeps its text in these bytes and
// converts only at the edges (window caption, typed text, file names shown).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

// File names travel through the game as UTF-8 text; every open goes through a
// path made here. Windows' paths are UTF-16, and a path made from plain text
// there reads it in the ANSI code page (1251 on a Russian system), which
// mangles every letter outside ASCII. Text that is not UTF-8 gives an empty
// path, which names no file.
std::filesystem::path Utf8Path(std::string_view utf8);
// The path's name as UTF-8 text, for messages and the system seam.
std::string PathUtf8(const std::filesystem::path& path);

}  // namespace grostan
