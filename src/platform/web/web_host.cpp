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
#include "platform/text/text.h"

namespace {

// The mixer the page's audio callback pulls from; null while no sound is open.
grostan::Mixer* audioMixer = nullptr;

}  // namespace

// Called by the page's audio node for each block: interleaved 16-bit stereo.
extern "C" EMSCRIPTEN_KEEPALIVE void grostan_render_audio(int16_t* out, int frames) {
    if (audioMixer)
        audioMixer->Render(out, frames);
    else
        std::fill(out, out + static_cast<size_t>(frames) * grostan::Mixer::kChannels, int16_t{0});
}

// The page's side. Events are queued by DOM listeners and taken one at a time
// as eight integers: kind, button, x, y, code, modifiers, buttons held, num lock.
// Kinds: 0 move, 1 press, 2 release, 3 key, 4 typed character (code = code
// point), 5 focus back, 6 focus lost, 7 full screen left by the browser. Keys
// are named by their USB HID usage, as SDL names them on the desktop, so the
// same table makes virtual keys.

EM_JS(void, grostan_web_install, (int width, int height), {
    var canvas = Module.canvas || document.getElementById("canvas");
    var h = {
        canvas: canvas,
        ctx: canvas.getContext("2d", {alpha: false}),
        events: [],
        pointer: null,
        buttons: 0,
        width: width,
        height: height
    };
    Module.grostanHost = h;
    var usage = {
        Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46, BracketLeft: 47,
        BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53, Comma: 54, Period: 55,
        Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75,
        Delete: 76, End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82,
        NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88,
        Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, ContextMenu: 101, ControlLeft: 224,
        ShiftLeft: 225, AltLeft: 226, MetaLeft: 227, ControlRight: 228, ShiftRight: 229, AltRight: 230,
        MetaRight: 231
    };
    for (var i = 0; i < 26; i++) usage["Key" + String.fromCharCode(65 + i)] = 4 + i;
    for (var i = 1; i <= 9; i++) { usage["Digit" + i] = 29 + i; usage["Numpad" + i] = 88 + i; }
    usage.Digit0 = 39;
    for (var i = 1; i <= 12; i++) usage["F" + i] = 57 + i;
    function mods(e) { return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0); }
    function push(kind, button, x, y, code, modifiers) {
        if (h.events.length < 4096) h.events.push([kind, button, x, y, code, modifiers, h.buttons, h.numLock ? 1 : 0]);
    }
    function at(e) {
        var r = canvas.getBoundingClientRect();
        var x = Math.floor((e.clientX - r.left) * h.width / Math.max(r.width, 1));
        var y = Math.floor((e.clientY - r.top) * h.height / Math.max(r.height, 1));
        h.pointer = [x, y];
        return h.pointer;
    }
    // Keys the browser keeps: reload, full screen, developer tools, and its
    // own shortcuts with Ctrl or Cmd. The game still hears them. Backspace in
    // the text field is the game's alone: the browser's own would delete a
    // second time through an input event.
    function browserKey(e) {
        if (e.target === h.text.input && e.code === "Backspace") return false;
        return e.ctrlKey || e.metaKey || e.code === "F5" || e.code === "F11" || e.code === "F12";
    }

    // The field the player types into while the game edits a text: a real
    // input over the game's own drawing of it, invisible, so that a phone
    // shows its keyboard and an input method has a place to write. It always
    // holds one character, so that a virtual keyboard's delete has something
    // to remove and is seen; what else it gets is taken out as typed text.
    var kKeep = "\u00a0";
    var style = document.createElement("style");
    style.textContent = "#grostan-text::selection { background: transparent; color: transparent; }";
    document.head.appendChild(style);
    var input = document.createElement("input");
    input.type = "text";
    input.id = "grostan-text";
    ["autocomplete", "autocorrect", "autocapitalize"].forEach(function(a) { input.setAttribute(a, "off"); });
    input.spellcheck = false;
    input.setAttribute("enterkeyhint", "done");
    input.setAttribute("aria-label", "\u0418\u043c\u044f");
    // 16 px at least, or iOS zooms the page on focus.
    input.style.cssText = "position: fixed; display: none; box-sizing: border-box; margin: 0; padding: 0; border: 0; " +
        "outline: none; background: transparent; color: transparent; -webkit-text-fill-color: transparent; " +
        "caret-color: transparent; font-size: 16px; z-index: 1;";
    input.value = kKeep;
    document.body.appendChild(input);
    h.text = {input: input, field: null, composing: false};
    function placeText() {
        var f = h.text.field;
        if (!f) return;
        var r = canvas.getBoundingClientRect(), sx = r.width / h.width, sy = r.height / h.height, s = input.style;
        s.left = (r.left + f[0] * sx) + "px";
        s.top = (r.top + f[1] * sy) + "px";
        s.width = ((f[2] - f[0]) * sx) + "px";
        s.height = ((f[3] - f[1]) * sy) + "px";
    }
    function caretToEnd() {
        try { input.setSelectionRange(input.value.length, input.value.length); } catch (err) {}
    }
    function resetText() {
        input.value = kKeep;
        caretToEnd();
    }
    function takeText() {
        var v = input.value;
        if (v === kKeep) return;
        Array.from(v).forEach(function(c) { if (c !== kKeep) push(4, 0, 0, 0, c.codePointAt(0), 0); });
        resetText();
    }
    h.placeText = placeText;
    h.resetText = resetText;
    window.addEventListener("resize", placeText);
    if (window.ResizeObserver) new ResizeObserver(placeText).observe(canvas);
    input.addEventListener("compositionstart", function() { h.text.composing = true; });
    // The composed text counts once, when the input method commits it.
    input.addEventListener("compositionend", function() {
        h.text.composing = false;
        takeText();
    });
    input.addEventListener("input", function(e) {
        if (h.text.composing || e.isComposing) return;
        if ((e.inputType || "").indexOf("delete") === 0) {
            push(3, 0, 0, 0, 42, 0);  // Backspace
            resetText();
            return;
        }
        takeText();
    });
    // A tap inside the field must not put the caret before the kept character.
    ["focus", "pointerup"].forEach(function(type) { input.addEventListener(type, caretToEnd); });

    window.addEventListener("keydown", function(e) {
        // An input method or a virtual keyboard at work: its text comes
        // through the text field's input and composition events.
        if (e.isComposing || e.keyCode === 229 || e.key === "Unidentified") return;
        h.numLock = e.getModifierState && e.getModifierState("NumLock");
        push(3, 0, 0, 0, usage[e.code] || 0, mods(e));
        var chars = Array.from(e.key || "");
        if (chars.length === 1 && !e.ctrlKey && !e.metaKey && !e.isComposing) push(4, 0, 0, 0, chars[0].codePointAt(0), mods(e));
        if (!browserKey(e)) e.preventDefault();
    }, true);
    // The buttons map as the game numbers them: 0 left, 1 right, 2 middle.
    var buttonOf = [0, 2, 1];
    canvas.addEventListener("pointerdown", function(e) {
        if (e.button > 2) return;
        var p = at(e);
        h.buttons = e.buttons;
        // A tap on a touch screen lands where it is: the sight moves there first.
        push(0, 0, p[0], p[1], 0, mods(e));
        push(1, buttonOf[e.button], p[0], p[1], 0, mods(e));
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        // While a text is edited the keyboard stays with its field.
        if (!h.text.field) canvas.focus();
        e.preventDefault();
    });
    canvas.addEventListener("mousedown", function(e) { if (h.text.field) e.preventDefault(); });
    window.addEventListener("pointerup", function(e) {
        if (e.button > 2) return;
        var p = at(e);
        h.buttons = e.buttons;
        push(2, buttonOf[e.button], p[0], p[1], 0, mods(e));
    });
    window.addEventListener("pointermove", function(e) {
        var p = at(e);
        h.buttons = e.buttons;
        push(0, 0, p[0], p[1], 0, mods(e));
    });
    canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
    // A hidden tab or a page without the focus is a window the player has
    // left: the game pauses as on a desktop.
    window.addEventListener("blur", function() { push(6, 0, 0, 0, 0, 0); });
    window.addEventListener("focus", function() { push(5, 0, 0, 0, 0, 0); });
    document.addEventListener("visibilitychange", function() {
        if (document.hidden) push(6, 0, 0, 0, 0, 0);
        else if (document.hasFocus()) push(5, 0, 0, 0, 0, 0);
    });
    // What the game asked of the full screen. A request the browser refused
    // (no key or click came first, as when the stored setting asks for it at
    // start) is made again at the player's next touch.
    h.fullScreenWanted = false;
    h.fullScreenRefused = false;
    h.applyFullScreen = function() {
        try {
            var el = document.documentElement;
            if (h.fullScreenWanted && !document.fullscreenElement && el.requestFullscreen) {
                el.requestFullscreen().then(function() {
                    h.fullScreenRefused = false;
                    if (!h.fullScreenWanted) document.exitFullscreen().catch(function() {});
                }, function() { h.fullScreenRefused = h.fullScreenWanted; });
            } else if (!h.fullScreenWanted && document.fullscreenElement) {
                document.exitFullscreen().catch(function() {});
            }
        } catch (err) {
        }
    };
    // The browser ended a full screen the game wanted (its Esc, its own
    // controls): the game goes to the window as if the player had chosen it.
    document.addEventListener("fullscreenchange", function() {
        if (!document.fullscreenElement && h.fullScreenWanted) {
            h.fullScreenWanted = false;
            push(7, 0, 0, 0, 0, 0);
        }
        placeText();
    });
    // Browsers start sound only after the player has touched the page.
    function resume() {
        if (h.fullScreenRefused && h.fullScreenWanted && !document.fullscreenElement) {
            h.fullScreenRefused = false;
            h.applyFullScreen();
        }
        if (h.startAudio) h.startAudio();
        var a = h.audio;
        if (a && a.ctx && a.ctx.state === "suspended") a.ctx.resume();
    }
    ["pointerdown", "keydown", "touchend"].forEach(function(type) { window.addEventListener(type, resume, true); });
});

EM_JS(int, grostan_web_next_event, (int32_t* out), {
    var e = Module.grostanHost.events.shift();
    if (!e) return 0;
    for (var i = 0; i < 8; i++) HEAP32[(out >> 2) + i] = e[i];
    return 1;
});

EM_JS(int, grostan_web_pointer, (int32_t* out), {
    var p = Module.grostanHost.pointer;
    if (!p) return 0;
    HEAP32[out >> 2] = p[0];
    HEAP32[(out >> 2) + 1] = p[1];
    return 1;
});

EM_JS(void, grostan_web_present, (const uint8_t* rgba, int width, int height), {
    var h = Module.grostanHost;
    if (!h.image) h.image = h.ctx.createImageData(width, height);
    h.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    h.ctx.putImageData(h.image, 0, 0);
    // Making the audio context holds the page up for a moment (a third of a
    // second in headless Chromium): it waits until this frame is on screen.
    if (h.startAudio && !h.audioQueued) {
        h.audioQueued = true;
        requestAnimationFrame(function() { setTimeout(function() { if (h.startAudio) h.startAudio(); }, 0); });
    }
});

EM_JS(void, grostan_web_set_title, (const char* utf8), { document.title = UTF8ToString(utf8); });

EM_JS(void, grostan_web_set_cursor, (int arrow), { Module.grostanHost.canvas.style.cursor = arrow ? "default" : "none"; });

EM_JS(int, grostan_web_hidden, (), { return document.hidden ? 1 : 0; });

// The request is answered later, and only after a key or a click; a refused
// one leaves the page as it was until the player's next touch.
EM_JS(void, grostan_web_full_screen, (int on), {
    var h = Module.grostanHost;
    h.fullScreenWanted = !!on;
    h.fullScreenRefused = false;
    h.applyFullScreen();
});

// The text field over the game's field while it is edited; the keyboard goes
// back to the canvas when editing ends.
EM_JS(void, grostan_web_edit_text, (int on, int left, int top, int right, int bottom), {
    var h = Module.grostanHost, t = h.text;
    if (on) {
        t.field = [left, top, right, bottom];
        t.input.style.cursor = h.canvas.style.cursor;
        t.input.style.display = "block";
        h.placeText();
        h.resetText();
        // Browsers that want a tap first show their keyboard when the field is tapped.
        try { t.input.focus({preventScroll: true}); } catch (e) {}
    } else {
        t.field = null;
        t.composing = false;
        if (document.activeElement === t.input) t.input.blur();
        t.input.style.display = "none";
        try { h.canvas.focus({preventScroll: true}); } catch (e) {}
    }
});

EM_JS(void, grostan_web_wake_lock, (int hold), {
    var h = Module.grostanHost;
    if (!hold) {
        if (h.wakeLock) h.wakeLock.then(function(l) { if (l) l.release(); });
        h.wakeLock = null;
    } else if (!h.wakeLock && navigator.wakeLock) {
        h.wakeLock = navigator.wakeLock.request("screen").catch(function() { return null; });
    }
});

// Points on a 96-dpi screen, as the desktop's fonts are sized.
EM_JS(void, grostan_web_measure, (const char* utf8, double px, int32_t* out), {
    var h = Module.grostanHost;
    if (!h.textCtx) h.textCtx = document.createElement("canvas").getContext("2d", {willReadFrequently: true});
    var c = h.textCtx;
    c.font = px + "px GrostanSans, DejaVu Sans, sans-serif";
    var m = c.measureText(UTF8ToString(utf8));
    HEAP32[out >> 2] = Math.ceil(m.width);
    HEAP32[(out >> 2) + 1] = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
    HEAP32[(out >> 2) + 2] = Math.ceil(m.fontBoundingBoxAscent);
});

// White text on nothing; its coverage goes to `alpha`, one byte a pixel.
EM_JS(void, grostan_web_text_coverage, (const char* utf8, double px, int ascent, uint8_t* alpha, int width, int height), {
    var c = Module.grostanHost.textCtx;
    if (c.canvas.width < width) c.canvas.width = width;
    if (c.canvas.height < height) c.canvas.height = height;
    c.clearRect(0, 0, width, height);
    c.font = px + "px GrostanSans, DejaVu Sans, sans-serif";
    c.fillStyle = "#fff";
    c.textBaseline = "alphabetic";
    c.fillText(UTF8ToString(utf8), 0, ascent);
    var d = c.getImageData(0, 0, width, height).data;
    for (var i = 0, n = width * height; i < n; i++) HEAPU8[alpha + i] = d[i * 4 + 3];
});

EM_JS(void, grostan_web_failed, (const char* utf8), {
    if (Module.grostanFailed) Module.grostanFailed(UTF8ToString(utf8));
});

// Blocks of `frames` pulled from grostan_render_audio into a script node. False
// when the page has no Web Audio. Starting a context takes the browser a
// while, and no sound may play before the player's first touch anyway: it is
// made right after the first frame is on the page, or at that first touch if
// sooner. A browser that will not play at the mixer's rate leaves the game silent.
EM_JS(int, grostan_web_open_audio, (int rate, int frames), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    var h = Module.grostanHost;
    var a = {ctx: null, node: null, buf: _malloc(frames * 4), soundBlocks: 0, state: "starting"};
    h.audio = a;
    h.startAudio = function() {
        h.startAudio = null;
        if (h.audio !== a || a.started) return;
        a.started = true;
        var ctx;
        try { ctx = new AC({sampleRate: rate, latencyHint: "interactive"}); } catch (e) { a.state = "none"; return; }
        if (ctx.sampleRate !== rate) { ctx.close(); a.state = "none"; return; }
        var node = ctx.createScriptProcessor(frames, 0, 2);
        node.onaudioprocess = function(ev) {
            _grostan_render_audio(a.buf, frames);
            var left = ev.outputBuffer.getChannelData(0), right = ev.outputBuffer.getChannelData(1);
            var s = a.buf >> 1;
            for (var i = 0; i < frames; i++) {
                left[i] = HEAP16[s + 2 * i] / 32768;
                right[i] = HEAP16[s + 2 * i + 1] / 32768;
            }
            // For the page's tests: blocks that carried sound.
            if (left[0] !== 0 || left[frames >> 1] !== 0) a.soundBlocks++;
        };
        node.connect(ctx.destination);
        a.ctx = ctx;
        a.node = node;
    };
    return 1;
});

EM_JS(void, grostan_web_close_audio, (), {
    var h = Module.grostanHost;
    var a = h.audio;
    if (!a) return;
    h.audio = null;
    h.startAudio = null;
    if (a.node) {
        a.node.onaudioprocess = null;
        a.node.disconnect();
        a.ctx.close();
    }
    _free(a.buf);
});

namespace grostan {

namespace {

constexpr int kAudioBlockFrames = 2048;  // about 46 ms: steady while a busy frame runs

double FontPixels(int pointSize) { return std::clamp(pointSize, 1, 400) * 96.0 / 72.0; }

class WebAudio final : public AudioOutput {
public:
    ~WebAudio() override {
        grostan_web_close_audio();
        audioMixer = nullptr;
    }
};

class WebHost : public Host {
public:
    WebHost() { grostan_web_install(kSurfaceWidth, kSurfaceHeight); }

    bool PollEvent(HostEvent& out) override {
        if (!pending_.empty()) {
            out = pending_.front();
            pending_.erase(pending_.begin());
            return true;
        }
        int32_t e[8];
        while (grostan_web_next_event(e))
            if (Translate(e, out)) return true;
        return false;
    }

    // A page cannot block: the browser waits between the calls of the loop.
    void WaitEvent(uint64_t) override {}
    void Delay(uint32_t) override {}
    uint64_t NowMs() const override { return static_cast<uint64_t>(emscripten_get_now()); }

    void SetCaption(const std::string& cp1251) override { grostan_web_set_title(Cp1251ToUtf8(cp1251).c_str()); }
    TWindowState WindowState() const override {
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
        if (!grostan_web_pointer(p)) return false;
        x = p[0];
        y = p[1];
        return true;
    }

    bool InitializeDisplay(bool fullScreen) override {
        grostan_web_full_screen(fullScreen ? 1 : 0);
        unchanged_.Invalidate();
        return true;
    }
    void FinalizeDisplay() override {}

    void Present(const Surface& s) override {
        if (!unchanged_.MustPresent(s, NowMs())) return;
        rgba_.resize(static_cast<size_t>(s.Width()) * s.Height());
        const uint16_t* in = s.Pixels();
        for (size_t i = 0; i < rgba_.size(); ++i) {
            const uint32_t p = in[i];
            const uint32_t r5 = p >> 11, g6 = (p >> 5) & 63, b5 = p & 31;
            // Top bits repeated into the low ones, so white stays white.
            const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
            rgba_[i] = 0xFF000000u | (b << 16) | (g << 8) | r;
        }
        grostan_web_present(reinterpret_cast<const uint8_t*>(rgba_.data()), s.Width(), s.Height());
    }

    TextSize MeasureText(const std::string& cp1251, const std::string& /*fontName*/, int pointSize) override {
        int32_t m[3];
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
        const int w = std::min(m[0], 4096), h = std::min(m[1], 1024);
        if (w <= 0 || h <= 0) return;
        coverage_.assign(static_cast<size_t>(w) * h, 0);
        grostan_web_text_coverage(utf8.c_str(), FontPixels(pointSize), m[2], coverage_.data(), w, h);
        Blend(surface, x, y, w, h, color);
    }

    void ShowFatalError(const std::string& utf8) override { grostan_web_failed(utf8.c_str()); }

    void HoldOffScreenSaver(bool hold) override { grostan_web_wake_lock(hold ? 1 : 0); }

    void EditText(const std::optional<TRect>& f) override {
        if (f)
            grostan_web_edit_text(1, f->Left, f->Top, f->Right, f->Bottom);
        else
            grostan_web_edit_text(0, 0, 0, 0, 0);
    }

    std::unique_ptr<AudioOutput> OpenAudio(Mixer& mixer) override {
        if (!grostan_web_open_audio(Mixer::kSampleRate, kAudioBlockFrames)) return nullptr;
        audioMixer = &mixer;
        return std::make_unique<WebAudio>();
    }

private:
    bool Translate(const int32_t* e, HostEvent& out) {
        out = HostEvent{};
        out.x = e[2];
        out.y = e[3];
        out.shift.Shift = (e[5] & 1) != 0;
        out.shift.Alt = (e[5] & 2) != 0;
        out.shift.Ctrl = (e[5] & 4) != 0;
        out.shift.Left = (e[6] & 1) != 0;
        out.shift.Right = (e[6] & 2) != 0;
        out.shift.Middle = (e[6] & 4) != 0;
        out.button = e[1] == 1 ? TMouseButton::kRight : e[1] == 2 ? TMouseButton::kMiddle : TMouseButton::kLeft;
        switch (e[0]) {
            case 0: out.type = HostEvent::Type::kMouseMove; return true;
            case 1: out.type = HostEvent::Type::kMouseDown; return true;
            case 2: out.type = HostEvent::Type::kMouseUp; return true;
            case 3:
                out.type = HostEvent::Type::kKeyDown;
                out.key = VirtualKeyFromUsage(static_cast<uint32_t>(e[4]), e[7] != 0);
                return true;
            case 4: {
                const std::vector<HostEvent> typed = TypedCharacters(CodePointToUtf8(static_cast<uint32_t>(e[4])));
                if (typed.empty()) return false;
                pending_.insert(pending_.end(), typed.begin() + 1, typed.end());
                out = typed.front();
                return true;
            }
            case 5: out.type = HostEvent::Type::kActivate; return true;
            case 6: out.type = HostEvent::Type::kDeactivate; return true;
            case 7: out.type = HostEvent::Type::kFullScreenLeft; return true;
            default: return false;
        }
    }

    static std::string CodePointToUtf8(uint32_t c) {
        std::string s;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    }

    // The text's coverage mixes the ink into our 16-bit pixels.
    void Blend(Surface& dest, int x, int y, int w, int h, uint32_t color) const {
        const uint32_t ir = color & 0xFF, ig = (color >> 8) & 0xFF, ib = (color >> 16) & 0xFF;
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + w, dest.Width()));
        const int y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + h, dest.Height()));
        for (int py = y0; py < y1; ++py) {
            const uint8_t* src = coverage_.data() + static_cast<size_t>(py - y) * w;
            uint16_t* out = dest.Pixels() + static_cast<size_t>(py) * dest.Width();
            for (int px = x0; px < x1; ++px) {
                const uint32_t a = src[px - x];
                if (a == 0) continue;
                const uint16_t d = out[px];
                const uint32_t dr = ((d >> 11) & 31) * 255 / 31, dg = ((d >> 5) & 63) * 255 / 63, db = (d & 31) * 255 / 31;
                const auto mix = [a](uint32_t s, uint32_t b) { return static_cast<uint8_t>((s * a + b * (255 - a) + 127) / 255); };
                out[px] = Rgb565(mix(ir, dr), mix(ig, dg), mix(ib, db));
            }
        }
    }

    std::vector<HostEvent> pending_;
    std::vector<uint32_t> rgba_;
    std::vector<uint8_t> coverage_;
    UnchangedFrames unchanged_;
};

}  // namespace

std::unique_ptr<Host> CreateWebHost() { return std::make_unique<WebHost>(); }

}  // namespace grostan
