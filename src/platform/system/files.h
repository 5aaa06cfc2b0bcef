#pragma once
// Files the game writes whole (Config.cfg, recordings, collections): written
// beside the target, flushed to the disk and renamed over it, so a crash or a
// full disk never leaves half a file and never loses the one already there.

#include <filesystem>
#include <string>
#include <string_view>

namespace grostan {

// Empty on success; otherwise why it failed, and the old file is untouched.
std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

}  // namespace grostan
