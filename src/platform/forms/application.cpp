/*
 * Runs everything on one thread: each Step delivers one pending host event, else fires the
 * earliest due window timer, else runs the frame timer once its interval has passed, and when none
 * of these is due sleeps until the nearest deadline, at most one second away. Dispatch hands input
 * to the open message dialog before the main form and passes on activation only when it changes.
 */
#include "platform/forms/application.h"

#include <algorithm>

namespace grostan {

void TApplication::Run() {
    while (!terminated_) Step();
}

void TApplication::RunUntil(uint64_t ms) {
    while (!terminated_ && host_.NowMs() < ms) Step();
}

void TApplication::Dispatch(const HostEvent& event) {
    if (observer_) observer_->OnInput(event);
    // The window system follows a click on the close button with a quit
    // request: one action, one close request. A quit on its own closes too.
    const bool followsClose = lastWasClose_;
    lastWasClose_ = event.type == HostEvent::Type::kCloseRequest;
    // A quit right after a close request is dropped, so one click on the close button reaches the
    // form as a single close request.
    if (event.type == HostEvent::Type::kQuit && followsClose) return;
    if (messages_.HandleInput(event)) return;
    if (event.type == HostEvent::Type::kQuit) {
        HostEvent close = event;
        close.type = HostEvent::Type::kCloseRequest;
        if (form_) form_->HandleInput(close);
        return;
    }
    switch (event.type) {
        case HostEvent::Type::kActivate:
            if (active_) return;
            active_ = true;
            if (dxTimer_.OnActivate) dxTimer_.OnActivate();
            return;
        case HostEvent::Type::kDeactivate:
            if (!active_) return;
            active_ = false;
            if (dxTimer_.OnDeactivate) dxTimer_.OnDeactivate();
            return;
        default:
            if (form_) form_->HandleInput(event);
    }
}

bool TApplication::FireDueTimer(uint64_t now) {
    TTimer* first = nullptr;
    for (TTimer* t : timers_)
        if (t->Due(now) && (!first || t->DueAt() < first->DueAt())) first = t;
    if (!first) return false;
    if (observer_) observer_->OnTimer();
    first->Fire();
    return true;
}

uint64_t TApplication::NextDeadline(uint64_t now) const {
    uint64_t next = now + 1000;
    for (const TTimer* t : timers_)
        if (t->Armed()) next = std::min(next, std::max(t->DueAt(), now));
    if (dxTimer_.Enabled) next = std::min(next, dxTimer_.LastTick + dxTimer_.Interval);
    return next;
}

bool TApplication::StepIfDue() {
    HostEvent event;
    if (host_.PollEvent(event)) {
        Dispatch(event);
        return true;
    }
    const uint64_t now = host_.NowMs();
    if (FireDueTimer(now)) return true;
    if (dxTimer_.Enabled && now >= dxTimer_.LastTick + dxTimer_.Interval) {
        // lag counts whole intervals elapsed: interval 20, last tick 1000, now 1065 gives lag 3.
        // The max keeps an interval of 0 from dividing by zero.
        const int lag = static_cast<int>((now - dxTimer_.LastTick) / std::max<uint32_t>(dxTimer_.Interval, 1));
        dxTimer_.LastTick = now;
        if (observer_) observer_->OnFrame();
        if (dxTimer_.OnTimer) dxTimer_.OnTimer(lag);
        return true;
    }
    return false;
}

void TApplication::Step() {
    if (StepIfDue()) return;
    const uint64_t now = host_.NowMs();
    const uint64_t deadline = NextDeadline(now);
    host_.WaitEvent(deadline > now ? deadline - now : 0);
}

}  // namespace grostan
