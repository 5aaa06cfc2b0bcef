/*
 * Wraps the real host, passes every call through, and appends one step to the recording for each
 * frame tick, window timer and input event, and for each pointer or window-state answer that
 * differs from what a replay would work out by itself. The clock stands still within a step:
 * PollEvent moves it up to the inner host's time, Delay adds exactly the requested milliseconds,
 * and Add stamps each step with that clock and the frames ticked so far. Pointer and window
 * queries are numbered from 0 so a replay can match answers to queries by count alone.
 */
#include "platform/recording/recording_host.h"

#include <algorithm>

namespace grostan {

RecordingHost::RecordingHost(Host& inner) : ForwardingHost(inner), now_(inner.NowMs()) { recording_.startMs = now_; }

// A frame step added by OnFrame carries the count from before its own tick, since frames_ is
// raised only after Add.
RecordedStep& RecordingHost::Add(RecordedStep::Kind kind) const {
    RecordedStep& s = recording_.steps.emplace_back();
    s.kind = kind;
    s.frame = frames_;
    s.at = now_;
    return s;
}

void RecordingHost::OnInput(const HostEvent& event) {
    RecordedStep& s = Add(RecordedStep::Kind::Input);
    s.event = event;
    // Only pointer events change what a replay would answer, so a later query at that same
    // position writes nothing.
    if (event.IsPointer()) {
        pointerKnown_ = true;
        pointerX_ = event.x;
        pointerY_ = event.y;
    }
}

void RecordingHost::OnFrame() {
    Add(RecordedStep::Kind::Frame);
    ++frames_;
}

bool RecordingHost::PollEvent(HostEvent& event) {
    // Every step starts here: the clock moves on only between steps.
    now_ = std::max(now_, inner_.NowMs());
    return inner_.PollEvent(event);
}

void RecordingHost::Delay(uint32_t ms) {
    inner_.Delay(ms);
    now_ += ms;  // as a replay will count it, however long the real wait took
}

bool RecordingHost::PointerPosition(int& x, int& y) const {
    int px = 0, py = 0;
    const bool known = inner_.PointerPosition(px, py);
    // For example, after a move to (412, 300), a query answering (412, 300) adds no step, while
    // one answering (415, 300) adds a Pointer step with the current query number.
    if (known != pointerKnown_ || (known && (px != pointerX_ || py != pointerY_))) {
        RecordedStep& s = Add(RecordedStep::Kind::Pointer);
        s.pointerKnown = known;
        s.query = pointerQueries_;
        s.event.x = known ? px : 0;
        s.event.y = known ? py : 0;
        pointerKnown_ = known;
        pointerX_ = s.event.x;
        pointerY_ = s.event.y;
    }
    // Counted on every query, written down or not, so the numbers line up with the replay's own
    // count.
    ++pointerQueries_;
    x = px;
    y = py;
    return known;
}

TWindowState RecordingHost::WindowState() const {
    const TWindowState state = inner_.WindowState();
    if (state != windowState_) {
        RecordedStep& s = Add(RecordedStep::Kind::Window);
        s.query = windowQueries_;
        s.windowState = state;
        windowState_ = state;
    }
    ++windowQueries_;
    return state;
}

void RecordingHost::SetWindowState(TWindowState state) {
    inner_.SetWindowState(state);
    // The game's own setting becomes the expected answer, so a later query that agrees with it
    // writes nothing.
    windowState_ = state;
}

}  // namespace grostan
