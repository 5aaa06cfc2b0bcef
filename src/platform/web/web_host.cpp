/*
 * Implements Host for a browser page on top of extern "C" functions defined in the page's script.
 * Input arrives as WebEventRecords from grostan_web_next_event, and Translate turns them into
 * HostEvents; a typed character that yields several events leaves the rest in pending_. Frames go
 * out as RGBA bytes, skipped when UnchangedFrames says nothing needs presenting. The page measures
 * and rasterizes text, and the coverage is blended here. Audio is pulled by the page through
 * grostan_render_audio from the mixer that OpenAudio stores in audioMixer, until WebAudio's
 * destructor clears it.
 */
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/host/typed_text.h"
#include "platform/host/virtual_keys.h"
#include "platform/pixels/frame_output.h"
#include "platform/pixels/text_ink.h"
#include "platform/text/text.h"
#include "platform/web/web_events.h"

namespace {

// The mixer the page's audio callback pulls from; null while no sound is open.
grostan::Mixer* audioMixer = nullptr;

}  // namespace

// Called by the page's audio node for each block: interleaved 16-bit stereo.
extern "C" EMSCRIPTEN_KEEPALIVE void grostan_render_audio(int16_t* out, int frames) {
    // With no mixer the block is filled with silence: frames × kChannels samples.
    if (audioMixer)
        audioMixer->Render(out, frames);
    else
        std::fill(out, out + static_cast<size_t>(frames) * grostan::Mixer::kChannels, int16_t{0});
}

// The page's side, in web_host.js.
extern "C" {
// Implemented by the page; every call below crosses into its script.
void grostan_web_install(int width, int height, const char* kindNames);
int grostan_web_next_event(grostan::WebEventRecord* out);
int grostan_web_pointer(int32_t* out);
void grostan_web_present(const uint8_t* rgba, int width, int height);
void grostan_web_set_title(const char* utf8);
void grostan_web_set_cursor(int arrow);
int grostan_web_hidden();
void grostan_web_full_screen(int on);
void grostan_web_edit_text(int on, int left, int top, int right, int bottom);
void grostan_web_play_controls(int shown);
void grostan_web_wake_lock(int hold);
void grostan_web_measure(const char* utf8, double px, int32_t* out);
void grostan_web_text_coverage(const char* utf8, double px, int ascent, uint8_t* alpha, int width, int height);
void grostan_web_failed(const char* utf8);
int grostan_web_open_audio(int rate, int frames);
void grostan_web_close_audio();
}

namespace grostan {

namespace {

constexpr int kAudioBlockFrames = 2048;  // rendered ahead: about 46 ms, steady while a busy frame runs

// Points become CSS pixels at 96 per inch, so 12 pt gives 16 px. The clamp to 1..400 pt keeps zero
// or negative sizes usable.
double FontPixels(int pointSize) { return std::clamp(pointSize, 1, 400) * 96.0 / 72.0; }

class WebAudio final : public AudioOutput {
public:
    // Closing the page's audio and clearing the global together makes grostan_render_audio fall
    // back to silence once the output is gone.
    ~WebAudio() override {
        grostan_web_close_audio();
        audioMixer = nullptr;
    }
};

class WebHost : public Host {
public:
    // The surface size and kind names go to the page first, so its event numbers match
    // WebEventKind from the start.
    WebHost() { grostan_web_install(kSurfaceWidth, kSurfaceHeight, kWebEventKindNames); }

    bool PollEvent(HostEvent& out) override {
        // Events left over from an earlier typed character go out before any new record, which
        // keeps them in order.
        if (!pending_.empty()) {
            out = pending_.front();
            pending_.erase(pending_.begin());
            return true;
        }
        WebEventRecord e;
        // Records Translate rejects are skipped, and the next one is read.
        while (grostan_web_next_event(&e))
            if (Translate(e, out)) return true;
        return false;
    }

    // A page cannot block: the browser waits between the calls of the loop.
    void WaitEvent(uint64_t) override {}
    void Delay(uint32_t) override {}
    // emscripten_get_now gives milliseconds as a double; the fraction is dropped.
    uint64_t NowMs() const override { return static_cast<uint64_t>(emscripten_get_now()); }

    void SetCaption(const std::string& cp1251) override { grostan_web_set_title(Cp1251ToUtf8(cp1251).c_str()); }
    TWindowState WindowState() const override {
        // Only two states are reported: minimized while the page is hidden, normal otherwise.
        return grostan_web_hidden() ? TWindowState::kMinimized : TWindowState::kNormal;
    }
    // The page's place and size belong to the browser.
    void SetWindowState(TWindowState) override {}
    void SetBorderless(bool) override {}
    WindowPlacement Placement() const override { return {}; }
    void SetPlacement(const WindowPlacement&) override {}
    void SetArrowCursor(bool arrow) override { grostan_web_set_cursor(arrow ? 1 : 0); }

    bool PointerPosition(int& x, int& y) const override {
        int32_t p[2];
        // False when the page has no pointer position to give.
        if (!grostan_web_pointer(p)) return false;
        x = p[0];
        y = p[1];
        return true;
    }

    bool InitializeDisplay(bool fullScreen) override {
        grostan_web_full_screen(fullScreen ? 1 : 0);
        // The display mode changed, so the next Present must send a frame even if the surface is
        // unchanged.
        unchanged_.Invalidate();
        return true;
    }
    void FinalizeDisplay() override {}

    void Present(const Surface& s) override {
        // The current time goes along with the surface, and MustPresent decides whether to send
        // it.
        if (!unchanged_.MustPresent(s, NowMs())) return;
        // One buffer is reused across frames, four bytes per pixel.
        rgba_.resize(static_cast<size_t>(s.Width()) * s.Height() * 4);
        ToRgbaBytes(s, rgba_.data());
        grostan_web_present(rgba_.data(), s.Width(), s.Height());
    }

    TextSize MeasureText(const std::string& cp1251, const std::string& /*fontName*/, int pointSize) override {
        int32_t m[3];
        // The page writes width, height and ascent into m; only the first two are returned here.
        grostan_web_measure(Cp1251ToUtf8(cp1251).c_str(), FontPixels(pointSize), m);
        return {m[0], m[1]};
    }

    // One font stands in for every one the game names, as on the desktop.
    void DrawText(Surface& surface, int x, int y, const std::string& cp1251, const std::string& /*fontName*/,
                  int pointSize, uint32_t color) override {
        if (cp1251.empty()) return;
        const std::string utf8 = Cp1251ToUtf8(cp1251);
        int32_t m[3];
        grostan_web_measure(utf8.c_str(), FontPixels(pointSize), m);
        // Clamped to 4096 × 1024 so one string cannot ask for an unbounded coverage buffer; an
        // empty measure draws nothing.
        const int w = std::min(m[0], 4096), h = std::min(m[1], 1024);
        if (w <= 0 || h <= 0) return;
        // The buffer is zeroed before each string, so pixels the page leaves untouched stay
        // transparent.
        coverage_.assign(static_cast<size_t>(w) * h, 0);
        // The page draws at the measured ascent m[2], writing one alpha byte per pixel into the w
        // × h buffer.
        grostan_web_text_coverage(utf8.c_str(), FontPixels(pointSize), m[2], coverage_.data(), w, h);
        BlendInk(surface, x, y, {coverage_.data(), w, h, static_cast<size_t>(w), 1}, color);
    }

    void ShowFatalError(const std::string& utf8) override { grostan_web_failed(utf8.c_str()); }

    void HoldOffScreenSaver(bool hold) override { grostan_web_wake_lock(hold ? 1 : 0); }

    void EditText(const std::optional<TRect>& f) override {
        if (f)
            grostan_web_edit_text(1, f->Left, f->Top, f->Right, f->Bottom);
        else
            grostan_web_edit_text(0, 0, 0, 0, 0);
    }

    void ShowPlayControls(bool shown) override { grostan_web_play_controls(shown ? 1 : 0); }

    std::unique_ptr<AudioOutput> OpenAudio(Mixer& mixer) override {
        // On failure null is returned and audioMixer is left unchanged.
        if (!grostan_web_open_audio(Mixer::kSampleRate, kAudioBlockFrames)) return nullptr;
        audioMixer = &mixer;
        return std::make_unique<WebAudio>();
    }

private:
    bool Translate(const WebEventRecord& e, HostEvent& out) {
        // Each event starts empty, so no field carries over from the previous one.
        out = HostEvent{};
        out.x = e.x;
        out.y = e.y;
        out.shift.Shift = (e.modifiers & 1) != 0;
        out.shift.Alt = (e.modifiers & 2) != 0;
        out.shift.Ctrl = (e.modifiers & 4) != 0;
        out.shift.Touch = (e.modifiers & 8) != 0;
        out.shift.Left = (e.buttonsHeld & 1) != 0;
        out.shift.Right = (e.buttonsHeld & 2) != 0;
        out.shift.Middle = (e.buttonsHeld & 4) != 0;
        // Page button 1 is right and 2 is middle; 0 and any other value become left.
        out.button = e.button == 1 ? TMouseButton::kRight : e.button == 2 ? TMouseButton::kMiddle : TMouseButton::kLeft;
        switch (static_cast<WebEventKind>(e.kind)) {
            case WebEventKind::kMove: out.type = HostEvent::Type::kMouseMove; return true;
            case WebEventKind::kPress: out.type = HostEvent::Type::kMouseDown; return true;
            case WebEventKind::kRelease: out.type = HostEvent::Type::kMouseUp; return true;
            case WebEventKind::kKey:
                out.type = HostEvent::Type::kKeyDown;
                // The Num Lock state goes with the HID usage to VirtualKeyFromUsage.
                out.key = VirtualKeyFromUsage(static_cast<uint32_t>(e.code), e.numLock != 0);
                return true;
            case WebEventKind::kTyped: {
                std::string utf8;
                // The code point is encoded as UTF-8 first. If TypedCharacters gives no event, the
                // record is dropped.
                AppendUtf8(utf8, static_cast<uint32_t>(e.code));
                const std::vector<HostEvent> typed = TypedCharacters(utf8);
                if (typed.empty()) return false;
                // The first event is returned now; the rest wait in pending_ for the next
                // PollEvent calls.
                pending_.insert(pending_.end(), typed.begin() + 1, typed.end());
                out = typed.front();
                return true;
            }
            case WebEventKind::kFocusBack: out.type = HostEvent::Type::kActivate; return true;
            case WebEventKind::kFocusLost: out.type = HostEvent::Type::kDeactivate; return true;
            case WebEventKind::kFullScreenLeft: out.type = HostEvent::Type::kFullScreenLeft; return true;
        }
        // A kind number outside WebEventKind is dropped.
        return false;
    }

    // Events waiting to be returned, oldest first.
    std::vector<HostEvent> pending_;
    std::vector<uint8_t> rgba_;
    std::vector<uint8_t> coverage_;
    // Holds what Present needs to decide whether a frame must be sent again.
    UnchangedFrames unchanged_;
};

}  // namespace

std::unique_ptr<Host> CreateWebHost() { return std::make_unique<WebHost>(); }

}  // namespace grostan
