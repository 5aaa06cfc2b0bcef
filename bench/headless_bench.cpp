// How fast a replay or bot game runs without a window: the real game with
// its drawing, on virtual time.

#include <time.h>

#include <sstream>

#include "bench.h"
#include "run/game_session.h"

double MeasureHeadlessFramesPerSecond(uint32_t frames) {
    grostan::SessionOptions options;
    options.headless = true;
    options.botSeed = 1;
    options.frames = frames;
    std::ostringstream out, err;
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    const int status = grostan::RunSession(options, nullptr, out, err);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    if (status != 0) return -1;
    const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) + 1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
    return frames / seconds;
}
