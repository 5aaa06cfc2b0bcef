#include "platform/system/posix/replaced_file.h"

namespace grostan {

// The file is on the disk already: ReplaceFileContents flushed it.
void KeepReplacedFile(const std::filesystem::path&) {}

}  // namespace grostan
