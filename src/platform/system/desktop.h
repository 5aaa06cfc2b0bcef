#pragma once
// The desktop around the game: where the program lies, the environment it was
// started with, and the desktop's own handler for files and web addresses.

#include <filesystem>
#include <string>

namespace grostan {

// The folder of the running executable, absolute; empty when unknown.
std::filesystem::path ProgramFolder();

// An environment variable, empty when unset.
std::string EnvironmentVariable(const char* name);

// Sets an environment variable for this process unless it is already set.
void SetEnvironmentDefault(const char* name, const char* value);

// Hands a file or an address to the desktop's default handler without a
// shell, so no name can turn into a command, and without waiting for it.
void OpenWithDesktop(const std::string& target);

// The host (and port) of the page the game was loaded from; empty when the
// game does not run in a web page.
std::string PageHost();

}  // namespace grostan
