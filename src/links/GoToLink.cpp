#include "links/GoToLink.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

extern char** environ;

namespace grostan {

namespace {

// xdg-open is started directly, without a shell, so no file name can turn
// into a command.
void OpenWithDesktop(const std::string& target) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
        int status;
        waitpid(pid, &status, WNOHANG);
    }
}

}  // namespace

void OpenFileIfExists(const std::string& fileName) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(fileName, ec)) OpenWithDesktop(fileName);
}

void OpenPlayUrl() { OpenFileIfExists("play.url"); }

}  // namespace grostan
