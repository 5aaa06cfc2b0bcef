/*
 * Feeds a recording back to the game: PollEvent hands out the recorded input steps in order and
 * moves the virtual clock to each step's time, while OnFrame and OnTimer check that the game's own
 * frame ticks and timers match the next recorded step, kind and clock both. The first mismatch is
 * kept as the only failure message. Pointer and window queries take a recorded answer only when
 * the next step is that kind with the same query number, and otherwise repeat the last known
 * value. Paced, PollEvent waits on the wall clock until the step is due. In either mode, a close,
 * quit or terminate from the viewer ends the replay.
 */
#include "platform/recording/replay_host.h"

#include <algorithm>

namespace grostan {

namespace {

std::string Describe(const RecordedStep* s) {
    // A null step means the recording has no steps left.
    if (!s) return "its end";
    switch (s->kind) {
        case RecordedStep::Kind::Frame: return "a frame tick at " + std::to_string(s->at) + " ms";
        case RecordedStep::Kind::Timer: return "a window timer at " + std::to_string(s->at) + " ms";
        case RecordedStep::Kind::Pointer: return "an answer to a pointer query";
        case RecordedStep::Kind::Window: return "an answer to a window state query";
        case RecordedStep::Kind::Input: return "an input event at " + std::to_string(s->at) + " ms";
    }
    return "a step";
}

}  // namespace

// realStartMs_ anchors the wall clock for pacing; the virtual clock starts at the recorded start
// time.
ReplayHost::ReplayHost(Host& inner, const Recording& recording, bool paced)
    : ForwardingHost(inner),
      steps_(recording.steps),
      startMs_(recording.startMs),
      paced_(paced),
      realStartMs_(inner.NowMs()),
      now_(recording.startMs) {}

void ReplayHost::Diverged(const std::string& what) {
    // Only the first divergence is kept; anything after it describes a replay that has already
    // gone astray.
    if (!failure_.empty()) return;
    failure_ = "the replay went another way in frame " + std::to_string(frames_) + ": the game took " + what +
               " at " + std::to_string(now_) + " ms where the recording has " + Describe(Next());
}

void ReplayHost::Expect(RecordedStep::Kind kind, const char* what) {
    const RecordedStep* s = Next();
    // For example, a frame tick taken at 1030 ms passes when the next step is a frame at 1030 ms,
    // but fails at 1031 ms or when an input step is next. Once failed, every later check fails
    // without touching the message.
    if (Failed() || !s || s->kind != kind || s->at != now_) {
        Diverged(what);
        return;
    }
    ++next_;
}

void ReplayHost::OnFrame() {
    Expect(RecordedStep::Kind::Frame, "a frame tick");
    ++frames_;
}

void ReplayHost::DrainViewerInput() {
    HostEvent e;
    // Every viewer event is swallowed; only close, quit and terminate have an effect.
    while (inner_.PollEvent(e))
        if (e.type == HostEvent::Type::CloseRequest || e.type == HostEvent::Type::Quit ||
            e.type == HostEvent::Type::Terminate)
            stoppedByViewer_ = true;
}

// For example, with a recording that started at 1000 ms, a step at 1450 ms and a replay begun at
// real 50000 ms, the step is due at 50450 ms.
uint64_t ReplayHost::RealDue(const RecordedStep& s) const { return realStartMs_ + (s.at - startMs_); }

bool ReplayHost::PollEvent(HostEvent& event) {
    const RecordedStep* s = Next();
    // Paced, the viewer's window is watched while waiting; headless, a signal
    // still stops the replay.
    if (paced_)
        WaitUntilDue(s);
    else
        DrainViewerInput();
    // Returning false with no event lets the game go on to its timers and frame tick, whose calls
    // then take the recorded timer and frame steps.
    if (Failed() || stoppedByViewer_ || !s) return false;
    // Each step starts with the clock the recorded step started with.
    now_ = std::max(now_, s->at);
    // A step that is not input stays unconsumed here, so that OnTimer, OnFrame or a query can take
    // it.
    if (s->kind != RecordedStep::Kind::Input) return false;
    event = s->event;
    if (event.IsPointer()) {
        pointerKnown_ = true;
        pointerX_ = event.x;
        pointerY_ = event.y;
    }
    ++next_;
    return true;
}

void ReplayHost::WaitUntilDue(const RecordedStep* s) {
    DrainViewerInput();
    if (!s) return;
    // The wall clock is read again after each short wait, so the loop ends as soon as the step is
    // due or the viewer stops it.
    for (uint64_t real = inner_.NowMs(); real < RealDue(*s) && !stoppedByViewer_; real = inner_.NowMs()) {
        // Short waits, to notice the viewer closing the window.
        inner_.WaitEvent(std::min<uint64_t>(RealDue(*s) - real, 20));
        DrainViewerInput();
    }
}

void ReplayHost::WaitEvent(uint64_t) {
    // The clock already stands at the next recorded step: the game should
    // have taken it instead of going idle.
    if (!Failed() && !stoppedByViewer_ && Next()) Diverged("no step");
}

void ReplayHost::Delay(uint32_t ms) {
    // Headless, only the virtual clock moves, so replay runs without real waits.
    if (paced_) inner_.Delay(ms);
    now_ += ms;
}

bool ReplayHost::PointerPosition(int& x, int& y) const {
    const RecordedStep* s = Next();
    // For example, if the next step is a Pointer answer for query 57, queries 0 to 56 return the
    // last mouse event's position and query 57 takes the recorded answer.
    if (s && s->kind == RecordedStep::Kind::Pointer && s->query == pointerQueries_) {
        pointerKnown_ = s->pointerKnown;
        pointerX_ = s->event.x;
        pointerY_ = s->event.y;
        ++next_;
    }
    ++pointerQueries_;
    x = pointerX_;
    y = pointerY_;
    return pointerKnown_;
}

TWindowState ReplayHost::WindowState() const {
    const RecordedStep* s = Next();
    if (s && s->kind == RecordedStep::Kind::Window && s->query == windowQueries_) {
        windowState_ = s->windowState;
        ++next_;
    }
    ++windowQueries_;
    return windowState_;
}

void ReplayHost::SetWindowState(TWindowState state) {
    // As in recording, the game's own setting becomes the answer until a recorded one replaces it.
    windowState_ = state;
    inner_.SetWindowState(state);
}

}  // namespace grostan
