#pragma once
// The host of a game in a web page, over the real one.

#include <algorithm>
#include <cstdint>

#include "platform/recording/forwarding_host.h"

namespace grostan {

// A page cannot block. The game's blocking waits (the game-over press, the
// end of the exit advertisement) become a hold: the clock jumps to the end
// of the wait at once, so what follows the wait sees the same time as on a
// desktop, and the loop runs nothing until the real time has caught up.
class HeldHost : public ForwardingHost {
public:
    using ForwardingHost::ForwardingHost;

    uint64_t NowMs() const override { return std::max(inner_.NowMs(), holdUntil_); }
    void Delay(uint32_t ms) override { holdUntil_ = NowMs() + ms; }
    void WaitEvent(uint64_t) override {}  // the browser waits between calls
    bool Holding() const { return inner_.NowMs() < holdUntil_; }

private:
    uint64_t holdUntil_ = 0;
};

}  // namespace grostan
