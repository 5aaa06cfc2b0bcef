#pragma once
// Records a game at the host boundary: stands between the game and the real
// host, passes everything through, and writes down each event the host hands
// over, each window timer and frame tick, and each query of the pointer or the
// window's state whose answer a replay could not work out by itself. The clock the game sees stands still
// during a step (events, timers and frames read one time), so that a replay
// on a virtual clock can give every step the very time it had here.

#include "platform/forms/application.h"
#include "platform/recording/forwarding_host.h"
#include "platform/recording/recording.h"

namespace grostan {

class RecordingHost : public ForwardingHost, public StepObserver {
public:
    // The clock starts at the inner host's time now.
    explicit RecordingHost(Host& inner);

    // The steps so far, with the start time; seed, settings and end line are the caller's.
    const Recording& Steps() const { return recording_; }
    uint32_t Frames() const { return frames_; }

    // StepObserver
    void OnInput(const HostEvent& event) override;
    void OnTimer() override { Add(RecordedStep::Kind::kTimer); }
    void OnFrame() override;

    // Host: time and events
    bool PollEvent(HostEvent& event) override;
    uint64_t NowMs() const override { return now_; }
    void Delay(uint32_t ms) override;
    bool PointerPosition(int& x, int& y) const override;
    TWindowState WindowState() const override;
    void SetWindowState(TWindowState state) override;

private:
    RecordedStep& Add(RecordedStep::Kind kind) const;

    mutable Recording recording_;  // a pointer query is const for the game, not for the record
    uint64_t now_;
    uint32_t frames_ = 0;
    // What a replay will answer for the pointer: the last mouse event's
    // position, or the last answer written down.
    mutable bool pointerKnown_ = true;
    mutable int pointerX_ = 0, pointerY_ = 0;
    mutable uint64_t pointerQueries_ = 0;
    // Likewise for the window's state: what the game set last, or the last answer written down.
    mutable TWindowState windowState_ = TWindowState::kNormal;
    mutable uint64_t windowQueries_ = 0;
};

}  // namespace grostan
