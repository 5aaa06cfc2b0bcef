#pragma once
// Plays a recording back: the game sees the recorded events, at the recorded
// times, on a clock that jumps from one recorded step to the next. Each
// frame tick and window timer the game takes is checked against the
// recording; the first step that differs stops the replay with a message.
// Over a headless host it runs as fast as the machine allows; paced, over a
// real window, it keeps the recorded speed and ignores the viewer's input
// except a close request, which ends the replay.

#include <string>

#include "platform/forms/application.h"
#include "platform/recording/forwarding_host.h"
#include "platform/recording/recording.h"

namespace grostan {

class ReplayHost : public ForwardingHost, public StepObserver {
public:
    ReplayHost(Host& inner, const Recording& recording, bool paced);

    bool Finished() const { return next_ == steps_.size(); }
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    bool StoppedByViewer() const { return stoppedByViewer_; }
    uint32_t Frames() const { return frames_; }

    // StepObserver
    void OnInput(const HostEvent&) override {}
    void OnTimer() override { Expect(RecordedStep::Kind::kTimer, "a window timer"); }
    void OnFrame() override;

    // The replay's events are the recording's: the viewer's window only ever
    // stops it, through PollEvent.
    void SetUrgentHandler(std::function<void(const HostEvent&)>) override {}

    // Host: time and events
    bool PollEvent(HostEvent& event) override;
    void WaitEvent(uint64_t timeoutMs) override;
    uint64_t NowMs() const override { return now_; }
    void Delay(uint32_t ms) override;
    bool PointerPosition(int& x, int& y) const override;
    TWindowState WindowState() const override;
    void SetWindowState(TWindowState state) override;

private:
    const RecordedStep* Next() const { return Finished() ? nullptr : &steps_[next_]; }
    void Expect(RecordedStep::Kind kind, const char* what);
    void Diverged(const std::string& what);
    void DrainViewerInput();
    void WaitUntilDue(const RecordedStep* s);
    uint64_t RealDue(const RecordedStep& s) const;  // when the step is due on the wall clock

    const std::vector<RecordedStep>& steps_;
    const uint64_t startMs_;
    const bool paced_;
    const uint64_t realStartMs_;
    mutable size_t next_ = 0;  // a pointer query takes its recorded answer
    uint64_t now_;
    uint32_t frames_ = 0;
    mutable TWindowState windowState_ = TWindowState::kNormal;
    mutable uint64_t windowQueries_ = 0;
    mutable bool pointerKnown_ = true;
    mutable int pointerX_ = 0, pointerY_ = 0;
    mutable uint64_t pointerQueries_ = 0;
    std::string failure_;
    bool stoppedByViewer_ = false;
};

}  // namespace grostan
