// The game's busiest frame alone (level 8 at its fullest, as grostan-bench
// builds it), for comparing the browser with the desktop on one machine: the
// same program is built natively and for web pages. Prints busy_frame_ms,
// the median of 301 ticks, each after an untimed top-up. Run from a folder
// that holds Data/.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include "busy_level.h"

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main() {
    try {
        grostan::bench::BusyLevel level;
        for (int i = 0; i < 50; ++i) {
            level.TopUp();
            level.Frame();
        }
        std::vector<double> frames;
        for (int i = 0; i < 301; ++i) {
            level.TopUp();
            const double start = NowMs();
            level.Frame();
            frames.push_back(NowMs() - start);
        }
        std::sort(frames.begin(), frames.end());
        std::printf("busy_frame_ms=%.3f\n", frames[frames.size() / 2]);
        std::printf("busy_sprites=%d\n", level.Sprites());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "busy-frame: %s\n", e.what());
        return 1;
    }
}
