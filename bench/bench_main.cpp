// grostan-bench: run from build/game. Measures the engine's frame against a
// floor of raw surface work, the start-up time to the first presented frame,
// and the audio mix; ends with one "name=value" line per figure.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench.h"
#include "busy_level.h"
#include "game/main_form.h"
#include "platform/graphic_file.h"
#include "platform/headless_host.h"
#include "platform/image_list.h"
#include "platform/sprite_engine.h"

extern char** environ;

namespace {

using namespace grostan;

double MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Median milliseconds of one call over several runs; `before` runs untimed
// ahead of each call.
template <class F, class G = void (*)()>
double MedianMs(F&& f, int runs, G&& before = [] {}) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        before();
        const double start = MonotonicMs();
        f();
        ms.push_back(MonotonicMs() - start);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Pictures for the frame: the game's own where the collection has them,
// else stand-ins of the same sizes.
std::vector<GraphicItem> BenchPictures() {
    std::vector<GraphicItem> items;
    try {
        items = ReadGraphicFile(kGraphicFile);
    } catch (const std::exception&) {
    }
    auto add = [&](const char* name, int w, int h, int pw, int ph) {
        for (const auto& it : items)
            if (it.name == name) return;
        GraphicItem g;
        g.name = name;
        g.picture.width = w;
        g.picture.height = h;
        g.picture.pixels.resize(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < g.picture.pixels.size(); ++i)
            g.picture.pixels[i] = (i % 7 == 0) ? 0xF81F : static_cast<uint16_t>(i * 2654435761u >> 16);
        g.patternWidth = pw;
        g.patternHeight = ph;
        g.transparentColor = 0xF81F;
        items.push_back(std::move(g));
    };
    add("Scene1", 800, 600, 0, 0);
    add("cifra5", 20, 28, 0, 0);
    add("terror1_move", 240, 80, 60, 80);
    add("terror5_move", 480, 90, 120, 90);
    add("med", 135, 45, 45, 45);
    add("popal", 150, 30, 30, 30);
    add("gotov", 960, 120, 120, 120);
    return items;
}

struct FrameBench {
    Surface surface{800, 600};
    TSpriteEngine engine{surface};
    TDXImageList images;

    FrameBench() {
        images.Assign(BenchPictures());
        auto* bg = NewSprite<TBackgroundSprite>(&engine);
        bg->SetMapSize(1, 1);
        bg->Image = &images.FindPicture("Scene1");
        bg->Tile = true;
        bg->SetZ(-1);
        // A busy battle: counters and letters, soldiers, vehicles, bonuses, hit marks, explosions.
        const char* kinds[20] = {"cifra5",       "cifra5",       "cifra5",       "cifra5",       "cifra5",
                                 "cifra5",       "cifra5",       "cifra5",       "terror1_move", "terror1_move",
                                 "terror1_move", "terror1_move", "terror1_move", "terror5_move", "terror5_move",
                                 "med",          "med",          "popal",        "popal",        "gotov"};
        for (int i = 0; i < 100; ++i) {
            auto* s = NewSprite<TImageSprite>(&engine);
            s->Image = &images.FindPicture(kinds[i % 20]);
            s->Width = s->Image->PatternWidth();
            s->Height = s->Image->PatternHeight();
            // Some are drawn at two thirds of their size, like distant soldiers.
            if (i % 20 == 8 || i % 20 == 10) {
                s->Width = s->Width * 2 / 3;
                s->Height = s->Height * 2 / 3;
            }
            s->X = (i * 97) % 760;
            s->Y = 60 + (i * 53) % 480;
            s->AnimFrames = s->Image->PatternCount();
            s->AnimLoop = true;
            s->AnimRate = 0.01;
            s->SetZ(static_cast<int>(s->Y) + s->Height);
        }
    }

    void Frame() {
        engine.MoveAll(16);
        engine.SweepDead();
        surface.Fill(0);
        engine.DrawAll();
        benchmark::DoNotOptimize(surface.Pixels());
    }
};

double FloorMs() {
    Surface surface(800, 600);
    PixelBlock picture{800, 600, std::vector<uint16_t>(800 * 600)};
    PixelBlock layer{800, 600, std::vector<uint16_t>(800 * 600)};
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
        layer.pixels[i] = (i / 800 + i % 800) % 3 == 0 ? 0xF81F : static_cast<uint16_t>(i);
    }
    const TRect whole{0, 0, 800, 600};
    return MedianMs(
        [&] {
            surface.Fill(0);
            surface.CopyBlock(picture, 0, 0);
            surface.DrawKeyed(layer, whole, 0, 0, 0xF81F);
            benchmark::DoNotOptimize(surface.Pixels());
        },
        301);
}

// The child: the real game on a headless host, from the first line of main()
// to its first presented frame; prints the monotonic time of that frame.
int StartupProbe() {
    try {
        HeadlessHost host;
        TApplication app(host);
        TMainForm form(app, host);
        form.Create();
        while (host.presented == 0 && !app.Terminated()) app.Step();
        std::printf("%.3f\n", MonotonicMs());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup probe: %s\n", e.what());
        return 1;
    }
}

double StartupMs(const char* self) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string arg = "--startup-probe";
        char* argv[] = {const_cast<char*>(self), arg.data(), nullptr};
        const double start = MonotonicMs();
        pid_t pid;
        if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0) return -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char buf[64] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
        runs.push_back(std::strtod(buf, nullptr) - start);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The game's busiest frame: median of single ticks, each after a top-up
// that is not timed.
double BusyFrameMs() {
    bench::BusyLevel level;
    for (int i = 0; i < 50; ++i) {  // warm caches and let every kind of sprite appear
        level.TopUp();
        level.Frame();
    }
    return MedianMs([&] { level.Frame(); }, 301, [&] { level.TopUp(); });
}

// One line of /proc/self/status in MB ("RssAnon:" and the like).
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

// The child: the busy level for 10,000 frames, then its resident memory.
int RssProbe() {
    try {
        bench::BusyLevel level;
        for (int i = 0; i < 10000; ++i) {
            level.TopUp();
            level.Frame();
        }
        std::printf("%.2f %.2f\n", StatusMb("RssAnon:"), StatusMb("RssFile:"));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "memory probe: %s\n", e.what());
        return 1;
    }
}

// Runs this program again with one option and returns what it printed;
// empty when it failed.
std::string RunChild(const char* self, const char* option, double* elapsedMs = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string arg = option;
    char* argv[] = {const_cast<char*>(self), arg.data(), nullptr};
    const double start = MonotonicMs();
    pid_t pid;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while (spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    if (spawned != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    if (elapsedMs) *elapsedMs = MonotonicMs() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--startup-probe") == 0) return StartupProbe();
    if (argc > 1 && std::strcmp(argv[1], "--rss-probe") == 0) return RssProbe();

    FrameBench frame;
    for (int i = 0; i < 20; ++i) frame.Frame();  // warm caches
    const double frameMs = MedianMs([&] { frame.Frame(); }, 301);
    const double floorMs = FloorMs();
    std::printf("engine frame: move, sweep, fill, draw of 100 sprites over a tiled background: %.3f ms\n", frameMs);
    std::printf("floor: fill, full-screen copy, full-screen colour-keyed layer: %.3f ms\n", floorMs);

    const double startupMs = StartupMs("/proc/self/exe");
    if (startupMs < 0) std::printf("start-up: the game's collections are not in this folder (run from build/game)\n");
    const double mix = MeasureMixCpuFraction();
    const double busyMs = BusyFrameMs();
    double rssAnon = -1, rssFile = -1;
    if (const std::string rss = RunChild("/proc/self/exe", "--rss-probe"); !rss.empty())
        std::sscanf(rss.c_str(), "%lf %lf", &rssAnon, &rssFile);
    const MixFigures busy = MeasureBusyMix(60000);  // a minute of game time
    if (!busy.rendered) std::printf("busy mix: the game's collections are not in this folder (run from build/game)\n");

    std::printf("floor_ms=%.3f\n", floorMs);
    std::printf("frame100_ms=%.3f\n", frameMs);
    std::printf("frame_ratio=%.3f\n", frameMs / floorMs);
    std::printf("startup_ms=%.1f\n", startupMs);
    std::printf("busy_frame_ms=%.3f\n", busyMs);
    std::printf("busy_frame_ratio=%.3f\n", busyMs / floorMs);
    std::printf("own_rss_mb=%.1f\n", rssAnon);
    std::printf("file_rss_mb=%.1f\n", rssFile);
    std::printf("mix_cpu_fraction=%.5f\n", mix);
    if (busy.rendered) {
        std::printf("mix_clipped_samples=%llu\n", busy.clippedSamples);
        std::printf("mix_peak_dbfs=%.2f\n", busy.peakDbfs);
        std::printf("mix_loudness_lufs=%.2f\n", busy.loudnessLufs);
        std::printf("effects_loudness_spread_db=%.2f\n", busy.effectsSpreadDb);
        std::printf("mix_busy_cpu_fraction=%.5f\n", busy.cpuFraction);
    }
    return 0;
}
