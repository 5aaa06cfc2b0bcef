#pragma once
// What follows a file replaced whole (files.cpp). On a disk the rename is
// the end of it; a web page, whose files live in its memory, then copies the
// user folder to the browser's storage.

#include <filesystem>

namespace grostan {

void KeepReplacedFile(const std::filesystem::path& file);

}  // namespace grostan
