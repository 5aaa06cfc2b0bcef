#pragma once
// One line of a settings file, read with a length cap: the files are small
// and hand-edited, so a line of megabytes is damage, not data.

#include <cstddef>
#include <istream>
#include <string>

namespace grostan {

inline constexpr size_t kMaxSettingsLine = 64 * 1024;

enum class LineRead { kOk, kTooLong, kEnd };

// Reads up to the next '\n' and drops a trailing '\r'. A longer line than
// `cap` is consumed to its end without being kept: TooLong, `line` empty.
LineRead ReadSettingsLine(std::istream& in, std::string& line, size_t cap = kMaxSettingsLine);

}  // namespace grostan
