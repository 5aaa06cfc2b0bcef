#pragma once
// A built-in player for unattended games: it aims at enemies and bonuses
// (and sometimes misses), pauses and resumes now and then, opens the
// leave-game question and answers no, types a name for the high-score table,
// and starts a new game after each one. It reads what is on the screen after
// every frame and answers through the host's input queue, like a hand on the
// mouse; its choices come from its own seed, not from the game's generator.

#include <cstdint>

#include "platform/headless/headless_host.h"
#include "platform/pixels/random.h"

namespace grostan {

class TMainForm;

// Wakes up a few milliseconds late now and then, as a busy machine does, so
// that recorded games also carry the timers' real firing times.
class LateHost : public HeadlessHost {
public:
    LateHost(uint64_t startMs, uint32_t seed);
    void WaitEvent(uint64_t timeoutMs) override;

private:
    PascalRandom rand_;
};

class BotPlayer {
public:
    BotPlayer(TMainForm& form, HeadlessHost& host, uint32_t seed);

    // After each frame tick.
    void Frame();

private:
    void Play();
    void GameOver();
    void AimAndShoot();
    void Click(int x, int y);
    void Key(uint16_t key);
    void Type(unsigned char ch);
    void Move(int x, int y);
    void Post(HostEvent e);
    bool Chance(int oneIn) { return rand_.Random(oneIn) == 0; }

    TMainForm& form_;
    HeadlessHost& host_;
    PascalRandom rand_;
    int wait_ = 0;       // frames before the next action
    int holdPause_ = 0;  // frames to stay paused
    int typed_ = 0;      // letters of the name typed so far
    uint64_t lastPostAt_ = 0;
};

}  // namespace grostan
