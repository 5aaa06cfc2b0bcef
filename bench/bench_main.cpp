// grostan-bench: run from build/game. Measures the engine's frame against a
// floor of raw surface work, the start-up time to the first presented frame,
// and the audio mix; ends with one "name=value" line per figure.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"
#include "busy_level.h"
#include "processes.h"
#include "game/main_form.h"
#include "platform/system/game_folders.h"
#include "platform/system/temporary_folder.h"
#include "platform/formats/graphic_file.h"
#include "platform/dx/image_list.h"
#include "platform/dx/sprite_engine.h"


namespace {

using namespace grostan;

// Keeps the compiler from dropping drawing whose result nobody reads.
template <class T>
void KeepAlive(T* p) {
    asm volatile("" : : "r"(p) : "memory");
}

// Median milliseconds of one call over several runs; `before` runs untimed
// ahead of each call.
template <class F, class G = void (*)()>
double MedianMs(F&& f, int runs, G&& before = [] {}) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        before();
        const double start = bench::MonotonicMs();
        f();
        ms.push_back(bench::MonotonicMs() - start);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Pictures for the frame: the game's own where the collection has them,
// else stand-ins of the same sizes.
std::vector<GraphicItem> BenchPictures() {
    std::vector<GraphicItem> items;
    try {
        items = ReadGraphicFile(DataFile(kGraphicFile));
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
        KeepAlive(surface.Pixels());
    }
};

// The floor: the least a frame of ours can cost.
struct Floor {
    Surface surface{800, 600};
    PixelBlock picture{800, 600, std::vector<uint16_t>(800 * 600)};
    PixelBlock layer{800, 600, std::vector<uint16_t>(800 * 600)};

    Floor() {
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            picture.pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
            layer.pixels[i] = (i / 800 + i % 800) % 3 == 0 ? 0xF81F : static_cast<uint16_t>(i);
        }
    }
    void Run() {
        surface.Fill(0);
        surface.CopyBlock(picture, 0, 0);
        surface.DrawKeyed(layer, TRect{0, 0, 800, 600}, 0, 0, 0xF81F);
        KeepAlive(surface.Pixels());
    }
};

double FloorMs() {
    Floor floor;
    return MedianMs([&] { floor.Run(); }, 301);
}

// The game itself on its headless host, from the spawn to the exit after its
// first presented frame; what it writes goes to the scratch folder.
double StartupOnce(const std::string& game) {
    const std::string user = (std::filesystem::current_path() / "user").string();
    const bench::ChildRun run = bench::RunChild(game, {"--headless", "--bot", "1", "--frames", "1", "--user-dir", user});
    return run.ok ? run.elapsedMs : -1;
}

// The game itself started with --version: what starting any process of it costs.
double SpawnOnce(const std::string& game) {
    const bench::ChildRun run = bench::RunChild(game, {"--version"});
    return run.ok ? run.elapsedMs : -1;
}

// The game's busiest frame: median of single ticks, each after a top-up
// that is not timed, and the floor's median timed in turn with it, so a
// machine busy with other work weighs on both alike.
struct BusyFigures {
    double frameMs = 0.0;
    double floorMs = 0.0;
};
BusyFigures BusyFrameMs(bench::BusyLevel& level) {
    for (int i = 0; i < 50; ++i) {  // warm caches and let every kind of sprite appear
        level.TopUp();
        level.Frame();
    }
    Floor floor;
    std::vector<double> frames, floors;
    for (int i = 0; i < 301; ++i) {
        level.TopUp();
        double start = bench::MonotonicMs();
        level.Frame();
        frames.push_back(bench::MonotonicMs() - start);
        start = bench::MonotonicMs();
        floor.Run();
        floors.push_back(bench::MonotonicMs() - start);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(floors.begin(), floors.end());
    return {frames[frames.size() / 2], floors[floors.size() / 2]};
}

// The child: the busy level for 10,000 frames, then its resident memory.
int RssProbe() {
    try {
        bench::BusyLevel level;
        for (int i = 0; i < 10000; ++i) {
            level.TopUp();
            level.Frame();
        }
        std::printf("%.2f %.2f\n", bench::StatusMb("RssAnon:"), bench::StatusMb("RssFile:"));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "memory probe: %s\n", e.what());
        return 1;
    }
}

// The game's files are read from the data folder (where the benchmark is
// started, build/game) and whatever the game writes lands in a scratch folder,
// so a player's Config.cfg there is never touched.
class ScratchUserFolder {
public:
    explicit ScratchUserFolder(const std::filesystem::path& data) {
        SetDataFolder(std::filesystem::absolute(data));
        if (!dir_.Path().empty()) std::filesystem::current_path(dir_.Path());
    }
    ~ScratchUserFolder() {
        // Out of the folder before it goes: Windows cannot remove a working folder.
        std::error_code ec;
        std::filesystem::current_path(DataFile(""), ec);
    }

private:
    TemporaryFolder dir_{"grostan-bench-"};
};

}  // namespace

int main(int argc, char** argv) {
    // Children get the data folder after their option and work in the scratch folder they inherit.
    if (argc > 2) SetDataFolder(argv[2]);
    if (argc > 2 && std::strcmp(argv[1], "--rss-probe") == 0) return RssProbe();
    const std::filesystem::path dataFolder = std::filesystem::current_path();
    // Most figures are of the real game and its collections: without them
    // there is nothing to measure.
    for (const char* file : {"Data/Graphic.dxg", "Data/Music.dxw"}) {
        if (!std::filesystem::is_regular_file(dataFolder / file)) {
            std::fprintf(stderr, "grostan-bench: no %s in %s; run it from the game's folder (build/game)\n", file,
                         dataFolder.string().c_str());
            return 2;
        }
    }
    const ScratchUserFolder scratch(dataFolder);
    const std::string self = bench::OwnProgram();

    FrameBench frame;
    for (int i = 0; i < 20; ++i) frame.Frame();  // warm caches
    const double frameMs = MedianMs([&] { frame.Frame(); }, 301);
    const double floorMs = FloorMs();
    std::printf("engine frame: move, sweep, fill, draw of 100 sprites over a tiled background: %.3f ms\n", frameMs);
    std::printf("floor: fill, full-screen copy, full-screen colour-keyed layer: %.3f ms\n", floorMs);

    const std::string game = bench::GameProgram(dataFolder);
    const double startupMs = bench::MedianOf(5, StartupOnce, game);
    if (startupMs < 0) std::printf("start-up: no game and collections in this folder (run from build/game)\n");
    const double spawnMs = bench::MedianOf(5, SpawnOnce, game);
    if (spawnMs < 0) std::printf("spawn: no game program beside the collections (run from build/game)\n");
    const double mix = MeasureMixCpuFraction();
    bench::BusyLevel level;
    const BusyFigures busyFrame = BusyFrameMs(level);
    double rssAnon = -1, rssFile = -1;
    if (const bench::ChildRun rss = bench::RunChild(self, {"--rss-probe", DataFile("")}); rss.ok)
        std::sscanf(rss.out.c_str(), "%lf %lf", &rssAnon, &rssFile);
    const bench::PresentFigures present = bench::MeasurePresent(level.form.DXDraw.GetSurface());
    const MixFigures busy = MeasureBusyMix(60000);  // a minute of game time
    if (!busy.rendered) std::printf("busy mix: the game's collections are not in this folder (run from build/game)\n");

    std::printf("floor_ms=%.3f\n", floorMs);
    std::printf("frame100_ms=%.3f\n", frameMs);
    std::printf("frame_ratio=%.3f\n", frameMs / floorMs);
    std::printf("startup_ms=%.1f\n", startupMs);
    std::printf("spawn_ms=%.1f\n", spawnMs);
    std::printf("startup_ratio=%.2f\n", startupMs / spawnMs);
    std::printf("busy_frame_ms=%.3f\n", busyFrame.frameMs);
    std::printf("busy_frame_ratio=%.3f\n", busyFrame.frameMs / busyFrame.floorMs);
    std::printf("own_rss_mb=%.1f\n", rssAnon);
    std::printf("file_rss_mb=%.1f\n", rssFile);
    if (present.measured) {
        std::printf("present_ms=%.3f\n", present.changingMs);
        std::printf("present_ratio=%.2f\n", present.changingMs / floorMs);
        std::printf("present_still_ms=%.3f\n", present.stillMs);
    }
    std::printf("mix_cpu_fraction=%.5f\n", mix);
    if (busy.rendered) {
        std::printf("mix_clipped_samples=%llu\n", busy.clippedSamples);
        std::printf("mix_peak_dbfs=%.2f\n", busy.peakDbfs);
        std::printf("mix_loudness_lufs=%.2f\n", busy.loudnessLufs);
        std::printf("effects_loudness_spread_db=%.2f\n", busy.effectsSpreadDb);
        std::printf("mix_busy_cpu_fraction=%.5f\n", busy.cpuFraction);
    }
    // Goal: an hour of play (120,000 frames) in under 10 s, so 12,000 a second.
    const double headless = MeasureHeadlessFramesPerSecond(30000);
    if (headless < 0) std::printf("headless game: the game's collections are not in this folder (run from build/game)\n");
    std::printf("headless_frames_per_s=%.0f\n", headless);
    return 0;
}
