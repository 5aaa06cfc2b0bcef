/*
 * POSIX versions of the benchmark's process helpers: a monotonic millisecond clock, running a
 * child with its standard output captured through a pipe, memory figures read from
 * /proc/self/status, the programs' paths, and environment variables. RunChild's elapsed time
 * covers reading all output and waiting for the exit.
 */
#include "../processes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace grostan::bench {

double MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args) {
    ChildRun run;
    int fds[2];
    // If the pipe cannot be made, nothing is spawned and ok stays false.
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    run.startMs = MonotonicMs();
    pid_t pid;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end or read never sees end of file.
    close(fds[1]);
    char buf[256];
    ssize_t n;
    while (spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) run.out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    // A failed spawn leaves ok false and elapsedMs 0; there is no child to wait for.
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.elapsedMs = MonotonicMs() - run.startMs;
    // A child killed by a signal counts as failed, as does any nonzero status.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double StatusMb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double mb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, std::strlen(key)) == 0) mb = std::strtod(line + std::strlen(key), nullptr) / 1024.0;
    std::fclose(f);
    return mb;
}

std::string OwnProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

std::string GameProgram(const std::filesystem::path& folder) {
    return (folder / "grostan").string();
}

void SetEnvironment(const char* name, const char* value) {
    setenv(name, value, 1);
}

}  // namespace grostan::bench
