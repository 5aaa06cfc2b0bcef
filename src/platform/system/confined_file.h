#pragma once
// Files the game writes on behalf of a settings file (the downloaded
// advertisement picture): only inside the game's own folder, whatever the
// settings say.

#include <cstddef>
#include <string>

namespace grostan {

// A relative name with no "..", no empty or "." parts and no leading '/':
// it cannot leave the current folder by its spelling.
bool IsConfinedName(const std::string& name);

// Writes the bytes to a fresh temporary file beside `name` (created
// exclusively) and renames it over `name`. Every folder on the way is
// opened without following symbolic links, and a symbolic link at `name`
// is replaced, not followed. False, with nothing changed, when the name is
// not confined or any step fails.
bool WriteConfinedFile(const std::string& name, const void* data, size_t size);

}  // namespace grostan
