#pragma once
// Text between Windows-1251 and UTF-8, strictly: through iconv on Linux and
// the system's code pages on Windows.

#include <string>

namespace grostan::data {

// Converts all of `in` ("UTF-8" or "CP1251" on either side); false when a
// character has no form in `to`.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out);

}  // namespace grostan::data
