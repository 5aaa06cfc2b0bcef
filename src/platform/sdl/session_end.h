#pragma once
// The end of the user's session (log-off, shutdown) as the window hears it.
// Windows asks the window itself and takes its answer as leave to end the
// process, so the game must have ended in order (Config.cfg written) by the
// time the watch returns its answer; elsewhere the session manager sends a
// signal, which the signals catch, and the watch does nothing.

#include <functional>
#include <memory>

struct SDL_Window;

namespace grostan {

struct SessionEndHook;

// Watches the window for as long as it lives; `ending` runs on the window's
// thread, inside the system's question, before the answer is given.
class SessionEndWatch {
public:
    SessionEndWatch(SDL_Window* window, std::function<void()> ending);
    ~SessionEndWatch();
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

private:
    std::unique_ptr<SessionEndHook> hook_;
};

}  // namespace grostan
