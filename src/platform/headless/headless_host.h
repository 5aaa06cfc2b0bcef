#pragma once
// A host without a screen, a sound card or a wall clock: virtual time that
// jumps to the next deadline, scripted input, and a record of what the game
// asked of its window. Tests and benchmarks run the real game on it.

#include <deque>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace grostan {

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(uint64_t startMs = 1000) : now_(startMs) {}

    // Input is delivered once the clock reaches its time.
    void Post(const HostEvent& event, uint64_t atMs);
    void Post(const HostEvent& event) { Post(event, now_); }
    // A click on the window's close button, delivered as SDL delivers it: a
    // close request followed by a quit request.
    void PostCloseClick(uint64_t atMs);
    void PostCloseClick() { PostCloseClick(now_); }
    // An event is waiting to be delivered now.
    bool EventDue() const { return !queue_.empty() && queue_.front().at <= now_; }

    bool PollEvent(HostEvent& event) override;
    void WaitEvent(uint64_t timeoutMs) override;
    uint64_t NowMs() const override { return now_; }
    void Delay(uint32_t ms) override { now_ += ms; }

    void SetCaption(const std::string& cp1251) override { caption = cp1251; }
    TWindowState WindowState() const override { return placement.state; }
    void SetWindowState(TWindowState state) override { placement.state = state; }
    // As on SDL, a full-screen window keeps its border setting for later:
    // the border shows again when the window leaves full screen.
    void SetBorderless(bool value) override;
    WindowPlacement Placement() const override { return placement; }
    void SetPlacement(const WindowPlacement& p) override { placement = p; }
    void SetArrowCursor(bool arrow) override { arrowCursor = arrow; }
    bool PointerPosition(int& x, int& y) const override;

    bool InitializeDisplay(bool fullScreen) override;
    void FinalizeDisplay() override { displayUp = false; }
    void Present(const Surface& surface) override {
        ++presented;
        lastPresented = &surface;
    }

    // Text metrics that tests can compute: 0.6 of the size per character,
    // 1.2 of the size high. Drawing fills the text's box with its colour.
    TextSize MeasureText(const std::string& cp1251, const std::string& fontName, int pointSize) override;
    void DrawText(Surface& surface, int x, int y, const std::string& cp1251, const std::string& fontName,
                  int pointSize, uint32_t color) override;

    void ShowFatalError(const std::string& utf8) override { messages.push_back(utf8); }
    void HoldOffScreenSaver(bool hold) override { screenSaverHeldOff = hold; }
    void EditText(const std::optional<TRect>& field) override { textFields.push_back(field); }
    void ShowPlayControls(bool shown) override { playControls.push_back(shown); }
    std::unique_ptr<AudioOutput> OpenAudio(Mixer&) override { return nullptr; }

    // What the game did, for tests to read.
    std::string caption;
    bool borderless = false;  // what the window shows now
    bool wantBorderless = false;
    bool arrowCursor = true;
    bool displayUp = false;
    bool fullScreen = false;
    bool failFullScreen = false;  // simulate a display that refuses the full-screen mode
    bool screenSaverHeldOff = false;  // as the SDL host starts: the screensaver allowed
    std::vector<std::optional<TRect>> textFields;  // each EditText call: a field typed into, or typing's end
    std::vector<bool> playControls;                // each ShowPlayControls call
    int displayInits = 0;
    int presented = 0;
    WindowPlacement placement;
    std::vector<std::string> messages;  // fatal errors
    const Surface* lastPresented = nullptr;  // the picture of the last frame shown
    // The pointer follows the mouse events delivered; tests may also move it.
    int pointerX = 0, pointerY = 0;
    bool pointerKnown = true;
    struct DrawnText {
        int x, y;
        std::string text, fontName;
        int pointSize;
        uint32_t color;
        uint64_t atMs;
    };
    std::vector<DrawnText> texts;

private:
    struct Scheduled {
        uint64_t at;
        HostEvent event;
    };
    std::deque<Scheduled> queue_;
    uint64_t now_ = 1000;  // not zero: some rules treat 0 as "never"
};

}  // namespace grostan
