#pragma once
// Child processes of the benchmark: start-up, spawn and memory are measured
// in fresh processes so nothing the benchmark did before is counted.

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
double MedianOf(int runs, double (*measure)(const std::string&), const std::string& program);

// One line of /proc/self/status in MB ("RssAnon:" and the like).
double StatusMb(const char* key);

}  // namespace grostan::bench
