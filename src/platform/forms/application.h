#pragma once
// The message loop: input events first, then window timers that are due,
// then the frame timer when idle. Everything runs on this one thread, so a
// timer or a click is always handled between two frames.

#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/forms/message_dialog.h"
#include "platform/forms/timers.h"

namespace grostan {

// The main form's side of the loop.
class TFormEvents {
public:
    virtual ~TFormEvents() = default;
    virtual void HandleInput(const HostEvent& event) = 0;  // mouse, keys, close request, resize, terminate
};

// Sees every step of the loop that does something, before it runs: a
// recorder writes them down, a replay checks them against its script.
class StepObserver {
public:
    virtual ~StepObserver() = default;
    virtual void OnInput(const HostEvent& event) = 0;
    virtual void OnTimer() = 0;
    virtual void OnFrame() = 0;
};

class TApplication : public TimerClock {
public:
    // Urgent events (the end of the session) are dispatched the moment the
    // host has them.
    explicit TApplication(Host& host) : host_(host) {
        host_.SetUrgentHandler([this](const HostEvent& event) { Dispatch(event); });
    }
    ~TApplication() override { host_.SetUrgentHandler(nullptr); }
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    uint64_t NowMs() const override { return host_.NowMs(); }

    void SetMainForm(TFormEvents* form) { form_ = form; }
    void SetObserver(StepObserver* observer) { observer_ = observer; }
    void AddTimer(TTimer& timer) { timers_.push_back(&timer); }
    TDXTimer& FrameTimer() { return dxTimer_; }

    // Runs until Terminate.
    void Run();
    // Handles one event, one timer, one frame, or waits for the next of them.
    void Step();
    // Handles one event, one timer or one frame that is due now; false when
    // nothing is, and then returns at once instead of waiting (a browser's
    // loop, which must give the page back between its calls).
    bool StepIfDue();
    // Runs the loop until the host's clock reaches the given time (tests use virtual time).
    void RunUntil(uint64_t ms);
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // The information dialog (modal for input; the loop goes on meanwhile).
    void ShowMessage(const std::string& cp1251) { messages_.Show(cp1251); }
    const TMessageDialog& Messages() const { return messages_; }
    // The dialog's title: the game's name in the interface's language.
    void SetMessageTitle(const std::string& cp1251) { messages_.Title = cp1251; }

private:
    void Dispatch(const HostEvent& event);
    bool FireDueTimer(uint64_t now);
    uint64_t NextDeadline(uint64_t now) const;

    Host& host_;
    TFormEvents* form_ = nullptr;
    StepObserver* observer_ = nullptr;
    std::vector<TTimer*> timers_;
    TDXTimer dxTimer_;
    TMessageDialog messages_;
    bool terminated_ = false;
    bool active_ = true;
    bool lastWasClose_ = false;  // the last event delivered was a close request
};

}  // namespace grostan
