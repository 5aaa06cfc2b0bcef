#pragma once
// Child processes of the benchmark: start-up, spawn and memory are measured
// in fresh processes so nothing the benchmark did before is counted.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace grostan::bench {

double MonotonicMs();

struct ChildRun {
    bool ok = false;      // started, exited with status 0
    std::string out;      // what it printed
    double startMs = 0;   // monotonic time just before the spawn
    double elapsedMs = 0; // to its exit
};

// Runs `program` with `args` (argv[0] is `program`) and waits for it.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args);

// Median of `runs` values of `measure` (negative: failed, which fails the whole).
inline double MedianOf(int runs, double (*measure)(const std::string&), const std::string& program) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double v = measure(program);
        if (v < 0) return -1;
        ms.push_back(v);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// One line of /proc/self/status in MB ("RssAnon:" and the like). Windows has
// no such file: "RssAnon:" is the process's private memory there, and
// "RssFile:" is 0 (its collections are read into that memory, not mapped).
double StatusMb(const char* key);

// This benchmark's own program, to start it again as a child.
std::string OwnProgram();
// The game's program in `folder` ("grostan", or "grostan.exe" on Windows).
std::string GameProgram(const std::filesystem::path& folder);
// Sets an environment variable for this process and its children.
void SetEnvironment(const char* name, const char* value);

}  // namespace grostan::bench
