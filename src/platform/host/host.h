#pragma once
// What the game needs from the machine it runs on: a window with a 16-bit
// surface to present, input events, a clock, waits, dialogs and an audio
// device. The SDL host gives the real ones; the headless host gives virtual
// time and scripted input for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/audio_output.h"
#include "platform/host/virtual_keys.h"
#include "platform/pixels/surface.h"

namespace grostan {

class Mixer;

// The game's name in Windows-1251, "Гростан": the window's caption and the
// title of its message boxes.
inline constexpr const char* kGameTitle = "\xC3\xF0\xEE\xF1\xF2\xE0\xED";

enum class TMouseButton : uint8_t { kLeft, kRight, kMiddle };

struct TShiftState {
    bool Shift = false, Alt = false, Ctrl = false;
    bool Left = false, Right = false, Middle = false;  // buttons held
    // A finger on a touch screen moved the pointer or pressed, or an
    // on-screen control gave the key; a mouse and a keyboard leave it false.
    bool Touch = false;
};

// Size of a line of text in pixels, as the canvas measures it.
struct TextSize {
    int width = 0;
    int height = 0;
};

enum class TWindowState : uint8_t { kNormal, kMinimized, kMaximized };

struct WindowPlacement {
    int x = 0, y = 0, width = kSurfaceWidth, height = kSurfaceHeight;
    TWindowState state = TWindowState::kNormal;
};

struct HostEvent {
    // CloseRequest: the window's close button, system menu or Alt+F4.
    // Quit: the application is asked to quit; the window system sends one
    // right after the close button's request, as part of the same click.
    // Terminate: a signal (logout, kill, Ctrl+C, hang-up) ends the program now.
    // FullScreenLeft: the display left full screen by itself (a browser's Esc
    // or its own controls), while the game had asked for it.
    enum class Type : uint8_t {
        kMouseMove, kMouseDown, kMouseUp, kKeyDown, kKeyPress, kCloseRequest, kActivate, kDeactivate, kResize, kQuit,
        kTerminate, kFullScreenLeft
    };
    Type type = Type::kMouseMove;
    TMouseButton button = TMouseButton::kLeft;
    int x = 0, y = 0;          // surface pixels
    uint16_t key = 0;          // virtual-key code (kKeyEsc, kKeyEnter, ... in virtual_keys.h); letters
                               // and digits name the physical key whatever the keyboard layout
    unsigned char ch = 0;      // typed character, Windows-1251
    TShiftState shift;

    // A move, press or release of the pointer: the events with a position.
    bool IsPointer() const { return type == Type::kMouseMove || type == Type::kMouseDown || type == Type::kMouseUp; }
};

class Host {
public:
    virtual ~Host() = default;

    // Events and time.
    virtual bool PollEvent(HostEvent& event) = 0;
    // An event that cannot wait for the next PollEvent: the system asks the
    // window whether the session may end and takes the answer as leave to end
    // the process, so the game must have ended in order (Config.cfg written)
    // before the host answers. The host hands such an event to `urgent` at
    // once, from inside its own event wait (between two events, never during
    // a handler). Null: nothing takes them; they come by PollEvent instead.
    virtual void SetUrgentHandler(std::function<void(const HostEvent&)> /*urgent*/) {}
    virtual void WaitEvent(uint64_t timeoutMs) = 0;  // until an event may be waiting or the time is up
    virtual uint64_t NowMs() const = 0;
    virtual void Delay(uint32_t ms) = 0;             // a blocking wait

    // The window.
    virtual void SetCaption(const std::string& cp1251) = 0;
    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState state) = 0;
    virtual void SetBorderless(bool borderless) = 0;
    virtual WindowPlacement Placement() const = 0;
    virtual void SetPlacement(const WindowPlacement& placement) = 0;
    virtual void SetArrowCursor(bool arrow) = 0;  // false: no system pointer over the surface
    // Where the pointer is now, in surface pixels (outside the surface too);
    // false when the host cannot tell.
    virtual bool PointerPosition(int& x, int& y) const = 0;

    // The display: window or full screen; false when the mode cannot be set.
    virtual bool InitializeDisplay(bool fullScreen) = 0;
    virtual void FinalizeDisplay() = 0;
    virtual void Present(const Surface& surface) = 0;

    // Canvas text: one line, no background; the top-left corner of its box at
    // (x, y). Sizes are in points; the colour has red in the low byte, then
    // green, then blue.
    virtual TextSize MeasureText(const std::string& cp1251, const std::string& fontName, int pointSize) = 0;
    virtual void DrawText(Surface& surface, int x, int y, const std::string& cp1251, const std::string& fontName,
                          int pointSize, uint32_t color) = 0;

    // A failure that stops the program (the game's own messages are drawn in its window).
    virtual void ShowFatalError(const std::string& utf8) = 0;

    // The desktop's screensaver and display sleep: held off while true. Hosts
    // without a desktop have nothing to hold.
    virtual void HoldOffScreenSaver(bool /*hold*/) {}

    // The text field the player is typing into, in surface pixels (right and
    // bottom exclusive), or nothing once typing has ended. Hosts with an
    // on-screen keyboard or an input method place them there; a desktop with
    // a keyboard needs nothing.
    virtual void EditText(const std::optional<TRect>& /*field*/) {}

    // A level is on the screen (true) or not. A host whose player may have no
    // keys (a phone's page) then offers the pause and the leave-game question
    // as controls of its own, which give the P and Esc keys.
    virtual void ShowPlayControls(bool /*shown*/) {}

    // Sound: null when there is no device (the game then runs silent).
    virtual std::unique_ptr<AudioOutput> OpenAudio(Mixer& mixer) = 0;
};

}  // namespace grostan
