/*
 * Runs several programs side by side without a shell. Each command is started with posix_spawnp,
 * which searches the path, and every started child is then waited for in order. Starting stops at
 * the first command that is empty or cannot start, so the children's positions match their
 * commands' indices. The first failure seen, in starting or in ending, is the one reported.
 */
#include "platform/system/programs.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace grostan {

namespace {

// posix_spawnp wants a null-terminated array of writable strings.
std::vector<char*> ArgumentVector(std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

std::string HowItEnded(int status) {
    if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended abnormally";
}

}  // namespace

std::optional<ProgramFailure> RunProgramsAndWait(const std::vector<std::vector<std::string>>& commands) {
    std::optional<ProgramFailure> failure;
    std::vector<pid_t> children;
    for (size_t i = 0; i < commands.size() && !failure; ++i) {
        // A copy, because the argument vector needs writable strings.
        std::vector<std::string> command = commands[i];
        if (command.empty()) {
            failure = ProgramFailure{i, "cannot start: no program named"};
            break;
        }
        std::vector<char*> argv = ArgumentVector(command);
        pid_t pid = 0;
        const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
        if (error != 0) failure = ProgramFailure{i, "cannot start: " + std::string(std::strerror(error))};
        else children.push_back(pid);
    }
    // Every child started is waited for, also after a failure, so none is left behind.
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        pid_t waited = 0;
        // A wait interrupted by a signal is retried.
        do waited = waitpid(children[i], &status, 0);
        while (waited < 0 && errno == EINTR);
        // Only a normal exit with status 0 counts; a signal or a failed wait is a failure.
        const bool ok = waited == children[i] && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok && !failure) failure = ProgramFailure{i, waited < 0 ? "cannot be waited for" : HowItEnded(status)};
    }
    return failure;
}

}  // namespace grostan
