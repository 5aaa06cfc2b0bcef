#pragma once
// A headless run answers shutdown signals as the window does: Ctrl+C or
// `kill` ends the game in order (settings and the recording written), by a
// Terminate event the game handles like any other. The SDL host turns the
// signals into that event itself; this wraps the hosts without a window.

#include "platform/recording/forwarding_host.h"
#include "platform/system/signals.h"

namespace grostan {

class SignalledHost : public ForwardingHost {
public:
    explicit SignalledHost(Host& inner) : ForwardingHost(inner) { InstallSignals(); }

    bool PollEvent(HostEvent& event) override {
        if (ShutdownSignalled() && !terminateSent_) {
            terminateSent_ = true;
            event = HostEvent{};
            event.type = HostEvent::Type::kTerminate;
            return true;
        }
        return inner_.PollEvent(event);
    }

private:
    bool terminateSent_ = false;
};

}  // namespace grostan
