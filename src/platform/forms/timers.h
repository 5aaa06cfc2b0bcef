#pragma once
// Window timers and the frame timer, run by the application's message loop
// between events, never during one another.

#include <cstdint>
#include <functional>
#include <vector>

namespace grostan {

class Host;

class TimerClock {
public:
    virtual ~TimerClock() = default;
    virtual uint64_t NowMs() const = 0;
};

// A window timer: fires every Interval ms while enabled. Enabling it or
// changing its interval restarts its countdown; an interval of 0 never fires.
class TTimer {
public:
    TTimer(const TimerClock& clock, uint32_t interval, std::function<void()> onTimer);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t value);

    bool Due(uint64_t now) const { return enabled_ && interval_ > 0 && now >= due_; }
    uint64_t DueAt() const { return due_; }
    bool Armed() const { return enabled_ && interval_ > 0; }
    void Fire();

private:
    const TimerClock& clock_;
    uint32_t interval_;
    bool enabled_ = false;
    uint64_t due_ = 0;
    std::function<void()> onTimer_;
};

// The frame timer: ticks from the idle loop when no event waits and at
// least the interval has passed; passes the number of intervals elapsed.
class TDXTimer {
public:
    uint32_t Interval = 30;
    bool Enabled = false;
    std::function<void(int lagCount)> OnTimer;
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;

    uint64_t LastTick = 0;
};

}  // namespace grostan
