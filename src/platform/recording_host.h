#pragma once
// Records a game at the host boundary: stands between the game and the real
// host, passes everything through, and writes down each event the host hands
// over, each window timer and frame tick, and each query of the pointer or the
// window's state whose answer a replay could not work out by itself. The clock the game sees stands still
// during a step (events, timers and frames read one time), so that a replay
// on a virtual clock can give every step the very time it had here.

#include "platform/application.h"
#include "platform/recording.h"

namespace grostan {

class RecordingHost : public Host, public StepObserver {
public:
    // The clock starts at the inner host's time now.
    explicit RecordingHost(Host& inner);

    // The steps so far, with the start time; seed, settings and end line are the caller's.
    const Recording& Steps() const { return recording_; }
    uint32_t Frames() const { return frames_; }

    // StepObserver
    void OnInput(const HostEvent& event) override;
    void OnTimer() override { Add(RecordedStep::Kind::Timer); }
    void OnFrame() override;

    // Host: time and events
    bool PollEvent(HostEvent& event) override;
    void WaitEvent(uint64_t timeoutMs) override { inner_.WaitEvent(timeoutMs); }
    uint64_t NowMs() const override { return now_; }
    void Delay(uint32_t ms) override;
    bool PointerPosition(int& x, int& y) const override;

    // Host: the rest goes straight through.
    void SetCaption(const std::string& cp1251) override { inner_.SetCaption(cp1251); }
    TWindowState WindowState() const override;
    void SetWindowState(TWindowState state) override;
    void SetBorderless(bool borderless) override { inner_.SetBorderless(borderless); }
    WindowPlacement Placement() const override { return inner_.Placement(); }
    void SetPlacement(const WindowPlacement& placement) override { inner_.SetPlacement(placement); }
    void SetArrowCursor(bool arrow) override { inner_.SetArrowCursor(arrow); }
    bool InitializeDisplay(bool fullScreen) override { return inner_.InitializeDisplay(fullScreen); }
    void FinalizeDisplay() override { inner_.FinalizeDisplay(); }
    void Present(const Surface& surface) override { inner_.Present(surface); }
    TextSize MeasureText(const std::string& cp1251, const std::string& fontName, int pointSize) override {
        return inner_.MeasureText(cp1251, fontName, pointSize);
    }
    void DrawText(Surface& surface, int x, int y, const std::string& cp1251, const std::string& fontName,
                  int pointSize, uint32_t color) override {
        inner_.DrawText(surface, x, y, cp1251, fontName, pointSize, color);
    }
    void ShowFatalError(const std::string& utf8) override { inner_.ShowFatalError(utf8); }
    std::unique_ptr<AudioOutput> OpenAudio(Mixer& mixer) override { return inner_.OpenAudio(mixer); }

private:
    RecordedStep& Add(RecordedStep::Kind kind) const;

    Host& inner_;
    mutable Recording recording_;  // a pointer query is const for the game, not for the record
    uint64_t now_;
    uint32_t frames_ = 0;
    // What a replay will answer for the pointer: the last mouse event's
    // position, or the last answer written down.
    mutable bool pointerKnown_ = true;
    mutable int pointerX_ = 0, pointerY_ = 0;
    mutable uint64_t pointerQueries_ = 0;
    // Likewise for the window's state: what the game set last, or the last answer written down.
    mutable TWindowState windowState_ = TWindowState::wsNormal;
    mutable uint64_t windowQueries_ = 0;
};

}  // namespace grostan
