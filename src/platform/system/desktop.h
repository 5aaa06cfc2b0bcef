#pragma once
// The desktop around the game: where the program lies, the environment it was
// started with, and the desktop's own handler for files and web addresses.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace grostan {

// The folder of the running executable, absolute; empty when unknown.
std::filesystem::path ProgramFolder();

// An environment variable, empty when unset.
std::string EnvironmentVariable(const char* name);

// The arguments after the program's name, as UTF-8 text. Windows hands
// main() its arguments in the ANSI code page, which cannot spell every
// name; its wide command line can.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Writes UTF-8 text to standard output or error (or any other stream) so the
// person who started the program can read it: a window program on Windows
// has no console of its own, so it writes to the one it was started from, in
// UTF-16 as the console wants; redirected to a file or pipe, the bytes go
// there as they are.
void WriteToTerminal(std::FILE* stream, const std::string& utf8);

// Sets an environment variable for this process unless it is already set.
void SetEnvironmentDefault(const char* name, const char* value);

// Hands a file or an address to the desktop's default handler without a
// shell, so no name can turn into a command, and without waiting for it.
void OpenWithDesktop(const std::string& target);

// The host (and port) of the page the game was loaded from; empty when the
// game does not run in a web page.
std::string PageHost();

}  // namespace grostan
