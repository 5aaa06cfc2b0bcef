#include "links/GoToLink.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "platform/game_folders.h"

extern char** environ;

namespace grostan {

namespace {

bool desktopLinks = true;

// xdg-open is started directly, without a shell, so no file name can turn
// into a command. A helper thread waits for it so it leaves no zombie
// behind; the game does not wait for the desktop.
void OpenWithDesktop(const std::string& target) {
    if (!desktopLinks) return;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void OpenFileIfExists(const std::string& name) {
    const std::string fileName = OptionalFile(name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(fileName, ec)) {
        // A name starting with '-' would read as an option.
        OpenWithDesktop(fileName.front() == '-' ? "./" + fileName : fileName);
    }
}

void SetDesktopLinksEnabled(bool enabled) { desktopLinks = enabled; }

void OpenPlayUrl() { OpenFileIfExists("play.url"); }

void OpenUrl(const std::string& url) {
    if (StartsWith(url, "http://") || StartsWith(url, "https://")) OpenWithDesktop(url);
}

}  // namespace grostan
