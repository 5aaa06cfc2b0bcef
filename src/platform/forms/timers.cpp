/*
 * Keeps a window timer's next deadline: enabling it, or changing the interval while it is enabled,
 * sets the deadline to now plus the interval, and each Fire moves the deadline one interval past
 * the moment of firing.
 */
#include "platform/forms/timers.h"

namespace grostan {

TTimer::TTimer(const TimerClock& clock, uint32_t interval, std::function<void()> onTimer)
    : clock_(clock), interval_(interval), onTimer_(std::move(onTimer)) {}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (enabled_) due_ = clock_.NowMs() + interval_;
}

void TTimer::SetInterval(uint32_t value) {
    if (value == interval_) return;
    interval_ = value;
    if (enabled_) due_ = clock_.NowMs() + interval_;
}

void TTimer::Fire() {
    // Rescheduled before the callback runs, so a handler that calls SetInterval sets the deadline
    // that stays; counting from now rather than from the old deadline means a late firing does not
    // try to catch up.
    due_ = clock_.NowMs() + interval_;
    if (onTimer_) onTimer_();
}

}  // namespace grostan
