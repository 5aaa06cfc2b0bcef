/*
 * Every override passes its arguments unchanged to the wrapped host and returns that host's
 * answer. This object keeps no state of its own. A subclass overrides the calls whose answers it
 * changes and can still reach the wrapped host through inner_.
 */
#pragma once
// A host that hands every call to another one: the base of hosts that change
// only a few answers (recording, replaying) and pass the rest through.

#include "platform/host/host.h"

namespace grostan {

class ForwardingHost : public Host {
public:
    // Only a reference is kept, so the wrapped host must outlive this one.
    explicit ForwardingHost(Host& inner) : inner_(inner) {}

    // Events come straight from the wrapped host. A subclass that records or replays input
    // overrides this call to see or supply them.
    bool PollEvent(HostEvent& event) override { return inner_.PollEvent(event); }
    void SetUrgentHandler(std::function<void(const HostEvent&)> urgent) override {
        // The handler is moved into the wrapped host, which then calls it directly; urgent events
        // do not pass back through this object.
        inner_.SetUrgentHandler(std::move(urgent));
    }
    void WaitEvent(uint64_t timeoutMs) override { inner_.WaitEvent(timeoutMs); }
    // Time is the wrapped host's clock unless a subclass overrides it, which matters for replays
    // that must repeat recorded times.
    uint64_t NowMs() const override { return inner_.NowMs(); }
    void Delay(uint32_t ms) override { inner_.Delay(ms); }
    void SetCaption(const std::string& cp1251) override { inner_.SetCaption(cp1251); }
    TWindowState WindowState() const override { return inner_.WindowState(); }
    void SetWindowState(TWindowState state) override { inner_.SetWindowState(state); }
    void SetBorderless(bool borderless) override { inner_.SetBorderless(borderless); }
    WindowPlacement Placement() const override { return inner_.Placement(); }
    void SetPlacement(const WindowPlacement& placement) override { inner_.SetPlacement(placement); }
    void SetArrowCursor(bool arrow) override { inner_.SetArrowCursor(arrow); }
    // Both the answer and the written coordinates come from the wrapped host.
    bool PointerPosition(int& x, int& y) const override { return inner_.PointerPosition(x, y); }
    bool InitializeDisplay(bool fullScreen) override { return inner_.InitializeDisplay(fullScreen); }
    void FinalizeDisplay() override { inner_.FinalizeDisplay(); }
    void Present(const Surface& surface) override { inner_.Present(surface); }
    TextSize MeasureText(const std::string& cp1251, const std::string& fontName, int pointSize) override {
        return inner_.MeasureText(cp1251, fontName, pointSize);
    }
    void DrawText(Surface& surface, int x, int y, const std::string& cp1251, const std::string& fontName,
                  int pointSize, uint32_t color) override {
        // Text is drawn onto the caller's surface by the wrapped host's font engine.
        inner_.DrawText(surface, x, y, cp1251, fontName, pointSize, color);
    }
    void ShowFatalError(const std::string& utf8) override { inner_.ShowFatalError(utf8); }
    void HoldOffScreenSaver(bool hold) override { inner_.HoldOffScreenSaver(hold); }
    void EditText(const std::optional<TRect>& field) override { inner_.EditText(field); }
    void ShowPlayControls(bool shown) override { inner_.ShowPlayControls(shown); }
    // The audio output is created by the wrapped host and handed to the caller as a unique_ptr.
    std::unique_ptr<AudioOutput> OpenAudio(Mixer& mixer) override { return inner_.OpenAudio(mixer); }

protected:
    // Protected so that subclasses can forward the calls they override after changing them.
    Host& inner_;
};

}  // namespace grostan
