// The whole game driven by seeded random input: clicks, keys, pointer
// moves (also outside the window), close requests and focus changes, frame
// after frame. The test runs a short stretch; scripts/soak.sh runs a
// million frames under the sanitizers (GROSTAN_SOAK_FRAMES) and reads the
// resident memory it reports.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>

#include "test_support.h"

namespace grostan {
namespace {

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

long SoakFrames() {
    const char* text = std::getenv("GROSTAN_SOAK_FRAMES");
    const long frames = text ? std::atol(text) : 0;
    return frames > 0 ? frames : 3000;
}

HostEvent RandomEvent(std::mt19937& rng) {
    static constexpr uint16_t kKeys[] = {27, 13, 8, 32, 80, 65, 90, 112, 113, 115, 37, 38, 39, 40, 48, 57};
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    HostEvent e;
    const int kind = pick(100);
    // Mostly on the window, sometimes well outside it.
    e.x = pick(10) == 0 ? pick(4000) - 2000 : pick(800);
    e.y = pick(10) == 0 ? pick(4000) - 2000 : pick(600);
    e.button = pick(4) == 0 ? TMouseButton::mbRight : TMouseButton::mbLeft;
    if (kind < 50) {
        e.type = HostEvent::Type::MouseMove;
    } else if (kind < 75) {
        e.type = HostEvent::Type::MouseDown;
    } else if (kind < 85) {
        e.type = HostEvent::Type::MouseUp;
    } else if (kind < 93) {
        e.type = HostEvent::Type::KeyDown;
        e.key = kKeys[pick(static_cast<int>(std::size(kKeys)))];
        e.shift.Alt = pick(20) == 0;
    } else if (kind < 97) {
        e.type = HostEvent::Type::KeyPress;
        e.ch = static_cast<unsigned char>(pick(256));
    } else if (kind < 98) {
        // Rarely: each quit that goes through ends this game and starts a new one.
        e.type = pick(20) == 0 ? HostEvent::Type::CloseRequest : HostEvent::Type::MouseMove;
    } else {
        e.type = pick(2) ? HostEvent::Type::Activate : HostEvent::Type::Deactivate;
    }
    return e;
}

TEST(Soak, RandomInputFrameAfterFrame) {
    const long frames = SoakFrames();
    std::mt19937 rng(20261214);
    auto game = std::make_unique<test::HeadlessGame>();
    long firstRss = 0, restarts = 0;
    for (long frame = 0; frame < frames; ++frame) {
        // Several events in some frames, none in most.
        for (int n = static_cast<int>(rng() % 8); n > 3; --n) game->host.Post(RandomEvent(rng), game->host.NowMs());
        game->Run(30);
        if (game->form.Shell.Closing || game->app.Terminated()) {
            game.reset();  // first: each game works in its own folder while it lives
            game = std::make_unique<test::HeadlessGame>();
            ++restarts;
        }
        if (frame == 1000 || (frames <= 1000 && frame == 0)) firstRss = ResidentKb();
        if (frame % 100000 == 99999)
            std::printf("soak: frame %ld resident %ld KiB restarts %ld\n", frame + 1, ResidentKb(), restarts);
    }
    std::printf("soak: %ld frames, %ld restarts, resident first %ld KiB last %ld KiB\n", frames, restarts, firstRss,
                ResidentKb());
    EXPECT_GT(firstRss, 0);
}

}  // namespace
}  // namespace grostan
