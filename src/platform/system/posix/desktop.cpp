/*
 * Answers for a system with /proc, environment variables and xdg-open; the page host is empty
 * outside a browser.
 */
#include "platform/system/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace grostan {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    // On failure read_symlink gives an empty path, so the folder is empty too.
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

void WriteToTerminal(std::FILE* stream, const std::string& utf8) {
    std::fputs(utf8.c_str(), stream);
    std::fflush(stream);
}

// An overwrite flag of 0 leaves a variable that is already set as it is.
void SetEnvironmentDefault(const char* name, const char* value) { setenv(name, value, 0); }

void OpenWithDesktop(const std::string& target) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid;
    // xdg-open is searched on the path; if it cannot start, nothing is opened and nothing is
    // reported.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
    // A helper thread reaps it so it leaves no zombie behind; the game does
    // not wait for the desktop.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
}

std::string PageHost() { return {}; }

}  // namespace grostan
