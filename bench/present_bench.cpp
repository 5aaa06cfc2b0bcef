// Presenting a frame through the real SDL host: SDL's dummy video driver and
// its software renderer, so no screen is needed and no GPU hides the cost.

#include <algorithm>
#include <memory>
#include <vector>

#include "bench.h"
#include "processes.h"
#include "platform/host/host.h"
#include "platform/sdl/sdl_host.h"

namespace grostan::bench {

PresentFigures MeasurePresent(const Surface& busy) {
    PresentFigures f;
    SetEnvironment("SDL_VIDEODRIVER", "dummy");
    SetEnvironment("SDL_RENDER_DRIVER", "software");
    std::unique_ptr<Host> host;
    try {
        host = CreateSdlHost();
    } catch (const std::exception&) {
        return f;
    }
    // Two frames that differ, so every present converts and uploads.
    Surface frames[2] = {busy, busy};
    for (int i = 0; i < 800 * 600; i += 7) frames[1].Pixels()[i] ^= 0x0821;
    const auto median = [&](bool changing) {
        std::vector<double> ms;
        for (int i = 0; i < 201; ++i) {
            const double start = MonotonicMs();
            host->Present(frames[changing ? i % 2 : 0]);
            ms.push_back(MonotonicMs() - start);
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    f.changingMs = median(true);
    f.stillMs = median(false);
    f.measured = true;
    return f;
}

}  // namespace grostan::bench
