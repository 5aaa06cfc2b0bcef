#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdl/display_watch.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_present.h"
#include "platform/system/desktop.h"
#include "platform/system/signals.h"
#include "platform/sdl/session_end.h"
#include "platform/pixels/text_ink.h"
#include "platform/text/text.h"
#include "platform/host/typed_text.h"
#include "platform/host/virtual_keys.h"

namespace grostan {

namespace {

constexpr const char* kWindowClass = "grostan";

// Video drivers that show nothing. SDL falls back to them by itself when no
// display answers; a game nobody can see would hold the user folder's lock.
bool InvisibleDriver(const char* driver) {
    if (!driver) return true;
    const std::string name = driver;
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

TShiftState Shift(uint16_t mod, uint32_t buttons) {
    TShiftState s;
    s.Shift = (mod & KMOD_SHIFT) != 0;
    s.Alt = (mod & KMOD_ALT) != 0;
    s.Ctrl = (mod & KMOD_CTRL) != 0;
    s.Left = (buttons & SDL_BUTTON_LMASK) != 0;
    s.Right = (buttons & SDL_BUTTON_RMASK) != 0;
    s.Middle = (buttons & SDL_BUTTON_MMASK) != 0;
    return s;
}

class SdlHost : public Host {
public:
    explicit SdlHost(const WindowIcon& icon) {
        // Shutdown signals are ours: SDL would turn them into quit requests,
        // which the game may refuse.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        InstallSignals();
        // The desktop entry's StartupWMClass names this class, so the taskbar
        // shows the game's icon for its window. A class set by the user stays.
        SetEnvironmentDefault("SDL_VIDEO_X11_WMCLASS", kWindowClass);
        SetEnvironmentDefault("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        // A driver asked for by name (SDL_VIDEODRIVER) is the user's choice.
        if (!SDL_getenv("SDL_VIDEODRIVER") && InvisibleDriver(SDL_GetCurrentVideoDriver())) {
            SDL_Quit();
            throw std::runtime_error("no display to open the window on (DISPLAY is not set or its X server does not answer)");
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // SDL holds the screensaver off for the whole run; the game holds it
        // off only while a level runs (HoldOffScreenSaver).
        SDL_EnableScreenSaver();
        // Resizable so that window managers offer the maximize button (the game
        // answers it with full screen); any size shows the picture letterboxed.
        window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kSurfaceWidth, kSurfaceHeight,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        WatchDisplayLoss(window_);
        SetIcon(icon);
        sessionEnd_ = std::make_unique<SessionEndWatch>(window_, [this] { EndSessionNow(); });
        renderer_ = CreateWindowRenderer(window_);
        if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        IgnoreRootPropertyChanges(window_);
        SDL_RenderSetLogicalSize(renderer_, kSurfaceWidth, kSurfaceHeight);  // letterboxing; mouse positions map back to surface pixels
        presenter_ = std::make_unique<FramePresenter>(renderer_);
        SDL_StartTextInput();
        normal_ = LivePlacement();
    }

    ~SdlHost() override {
        sessionEnd_.reset();
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        if (ttfStarted_) TTF_Quit();
        // With the display gone, taking the window down would wait forever for
        // the server to confirm it; the program is ending, so it is left as is.
        if (DisplayLost()) return;
        presenter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool PollEvent(HostEvent& out) override {
        if (TakeReportRequest()) ReportWindow();
        KeepWatchingDisplay();
        if ((ShutdownSignalled() || DisplayLost()) && !terminateSent_) {
            terminateSent_ = true;
            out = HostEvent{};
            out.type = HostEvent::Type::kTerminate;
            return true;
        }
        KeepPointer();
        if (!pending_.empty()) {
            out = pending_.front();
            pending_.erase(pending_.begin());
            return true;
        }
        SDL_Event e;
        while (PollSdl(e)) {
            if (WindowNeedsRedraw(e)) presenter_->Invalidate();
            if (Translate(e, out)) return true;
        }
        return false;
    }

    void WaitEvent(uint64_t timeoutMs) override {
        if (timeoutMs == 0) return;
        // Short waits: a shutdown signal raises only a flag, seen after the wait.
        const BetweenEvents between(waiting_);
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint64_t>(timeoutMs, 100)));
    }

    void SetUrgentHandler(std::function<void(const HostEvent&)> urgent) override { urgent_ = std::move(urgent); }

    uint64_t NowMs() const override { return SDL_GetTicks64(); }
    void Delay(uint32_t ms) override { SDL_Delay(ms); }

    void SetCaption(const std::string& cp1251) override { SDL_SetWindowTitle(window_, Cp1251ToUtf8(cp1251).c_str()); }

    TWindowState WindowState() const override {
        const uint32_t f = SDL_GetWindowFlags(window_);
        if (f & SDL_WINDOW_MINIMIZED) return TWindowState::kMinimized;
        if (f & SDL_WINDOW_MAXIMIZED) return TWindowState::kMaximized;
        return TWindowState::kNormal;
    }

    void SetWindowState(TWindowState state) override {
        if (state == TWindowState::kMinimized)
            SDL_MinimizeWindow(window_);
        else if (state == TWindowState::kMaximized)
            SDL_MaximizeWindow(window_);
        else if (WindowState() != TWindowState::kNormal)
            SDL_RestoreWindow(window_);
    }

    // SDL ignores the border of a full-screen window, so the wish is kept and
    // applied again when the window comes back from full screen.
    void SetBorderless(bool borderless) override {
        borderless_ = borderless;
        if (!fullScreen_) SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE);
    }

    // As the original platform reports it: the state, and the position and
    // size the window has when it is neither maximized nor full screen.
    WindowPlacement Placement() const override {
        WindowPlacement p = normal_;
        if (WindowState() == TWindowState::kNormal && !fullScreen_) p = LivePlacement();
        p.state = WindowState();
        return p;
    }

    void SetPlacement(const WindowPlacement& p) override {
        placement_ = p;
        havePlacement_ = true;
        if (!fullScreen_) ApplyPlacement();
    }

    void SetArrowCursor(bool arrow) override { SDL_ShowCursor(arrow ? SDL_ENABLE : SDL_DISABLE); }

    bool PointerPosition(int& x, int& y) const override {
        int wx = 0, wy = 0;
        if (SDL_GetMouseFocus() == window_) {
            SDL_GetMouseState(&wx, &wy);
        } else {
            // Outside the window: the desktop position made relative to the window.
            int gx = 0, gy = 0, left = 0, top = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            SDL_GetWindowPosition(window_, &left, &top);
            wx = gx - left;
            wy = gy - top;
        }
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
        x = static_cast<int>(std::floor(lx));
        y = static_cast<int>(std::floor(ly));
        return true;
    }

    bool InitializeDisplay(bool fullScreen) override {
        int px = 0, py = 0;
        PointerPosition(px, py);
        // Full screen keeps the desktop's mode and scales the 800 x 600 picture into it.
        if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
        fullScreen_ = fullScreen;
        if (!fullScreen) {
            SDL_SetWindowBordered(window_, borderless_ ? SDL_FALSE : SDL_TRUE);
            if (havePlacement_) {
                ApplyPlacement();
                settling_.placeUntil = SDL_GetTicks64() + kSettleMs;
                settling_.placeTries = 0;
            }
        }
        // The pointer stays on the picture where the player left it, whatever
        // the window's new size: held there until the window has settled.
        settling_.pointerX = std::clamp(px, 0, 799);
        settling_.pointerY = std::clamp(py, 0, 599);
        settling_.pointerUntil = SDL_GetTicks64() + kSettleMs;
        settling_.heldSince = 0;
        presenter_->Invalidate();
        return true;
    }

    void FinalizeDisplay() override {}

    void Present(const Surface& s) override { presenter_->Present(s, SDL_GetTicks64()); }

    TextSize MeasureText(const std::string& cp1251, const std::string& fontName, int pointSize) override {
        TextSize size;
        TTF_Font* font = Font(fontName, pointSize);
        if (font) TTF_SizeUTF8(font, Cp1251ToUtf8(cp1251).c_str(), &size.width, &size.height);
        return size;
    }

    void DrawText(Surface& surface, int x, int y, const std::string& cp1251, const std::string& fontName,
                  int pointSize, uint32_t color) override {
        TTF_Font* font = Font(fontName, pointSize);
        if (!font || cp1251.empty()) return;
        const SDL_Color ink{static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                            static_cast<uint8_t>(color >> 16), 255};
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, Cp1251ToUtf8(cp1251).c_str(), ink);
        if (!glyphs) return;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyphs);
        if (!argb) return;
        // The coverage is the glyphs' alpha: the top byte of each ARGB pixel.
        constexpr size_t kAlphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;
        const InkCoverage coverage{static_cast<const uint8_t*>(argb->pixels) + kAlphaByte, argb->w, argb->h,
                                   static_cast<size_t>(argb->pitch), 4};
        BlendInk(surface, x, y, coverage, color);
        SDL_FreeSurface(argb);
    }

    void ShowFatalError(const std::string& utf8) override {
        // The window's own title: the game's name in the player's language.
        const char* shown = window_ ? SDL_GetWindowTitle(window_) : nullptr;
        const std::string title = shown && *shown ? shown : Cp1251ToUtf8(kGameTitle);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), utf8.c_str(), window_);
    }

    std::unique_ptr<AudioOutput> OpenAudio(Mixer& mixer) override { return OpenSdlAudio(mixer); }

    void HoldOffScreenSaver(bool hold) override {
        if (hold)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    // An input method opens its candidate window beside the field typed into.
    void EditText(const std::optional<TRect>& field) override {
        if (!field || !renderer_) return;
        int left = 0, top = 0, right = 0, bottom = 0;
        SDL_RenderLogicalToWindow(renderer_, static_cast<float>(field->Left), static_cast<float>(field->Top), &left, &top);
        SDL_RenderLogicalToWindow(renderer_, static_cast<float>(field->Right), static_cast<float>(field->Bottom), &right,
                                  &bottom);
        SDL_Rect rect{left, top, right - left, bottom - top};
        SDL_SetTextInputRect(&rect);
    }

private:
    // Debian's DejaVu Sans stands in for every font the game names ("Verdana").
    // Sizes are points on a 96-dpi screen, as the original canvas had them.
    TTF_Font* Font(const std::string& /*fontName*/, int pointSize) {
        pointSize = std::clamp(pointSize, 1, 400);
        if (const auto found = fonts_.find(pointSize); found != fonts_.end()) return found->second;
        if (!ttfStarted_) {
            if (TTF_Init() != 0) return nullptr;
            ttfStarted_ = true;
        }
        TTF_Font* font = TTF_OpenFontDPI("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", pointSize, 96, 96);
        if (font) fonts_[pointSize] = font;
        return font;
    }

    // The window as SDL itself sees it, one line on standard error.
    void ReportWindow() const {
        const uint32_t f = SDL_GetWindowFlags(window_);
        const WindowPlacement p = LivePlacement();
        std::fprintf(stderr, "window: fullscreen=%d bordered=%d resizable=%d maximized=%d minimized=%d size=%dx%d at=%d,%d\n",
                     (f & SDL_WINDOW_FULLSCREEN) != 0, (f & SDL_WINDOW_BORDERLESS) == 0,
                     (f & SDL_WINDOW_RESIZABLE) != 0, (f & SDL_WINDOW_MAXIMIZED) != 0,
                     (f & SDL_WINDOW_MINIMIZED) != 0, p.width, p.height, p.x, p.y);
        std::fflush(stderr);
    }

    WindowPlacement LivePlacement() const {
        WindowPlacement p;
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        SDL_GetWindowSize(window_, &p.width, &p.height);
        return p;
    }

    // Remembers where the window stands while it is a plain window.
    void NoteNormalPlacement() {
        const uint32_t f = SDL_GetWindowFlags(window_);
        if (!fullScreen_ && (f & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) == 0)
            normal_ = LivePlacement();
    }

    void ApplyPlacement() {
        SDL_SetWindowSize(window_, placement_.width, placement_.height);
        SDL_SetWindowPosition(window_, placement_.x, placement_.y);
    }

    // A window manager frames the window again some time after it leaves full
    // screen; a position set before SDL has learnt the frame's size lands one
    // frame border off. Until the window has settled, it is put back.
    void KeepPlacement() {
        if (settling_.placeUntil == 0) return;
        if (SDL_GetTicks64() > settling_.placeUntil || fullScreen_ || WindowState() != TWindowState::kNormal) {
            settling_.placeUntil = 0;
            return;
        }
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        if ((x != placement_.x || y != placement_.y) && settling_.placeTries < kMaxPlaceTries) {
            ++settling_.placeTries;
            SDL_SetWindowPosition(window_, placement_.x, placement_.y);
        }
    }

    // Holds the pointer on the picture's point it was on before the switch
    // while the window manager settles the window: put back whenever the
    // server shows it elsewhere, and let go once it has stayed there a while.
    void KeepPointer() {
        if (settling_.pointerUntil == 0) return;
        const uint64_t now = SDL_GetTicks64();
        int x = 0, y = 0;
        if (now > settling_.pointerUntil || !ServerPointerPosition(window_, x, y)) {
            settling_.pointerUntil = 0;
            return;
        }
        int wx = 0, wy = 0;
        SDL_RenderLogicalToWindow(renderer_, static_cast<float>(settling_.pointerX) + 0.5f,
                                  static_cast<float>(settling_.pointerY) + 0.5f, &wx, &wy);
        if (x == wx && y == wy) {
            if (settling_.heldSince == 0) settling_.heldSince = now;
            if (now - settling_.heldSince >= kHeldMs) settling_.pointerUntil = 0;
            return;
        }
        settling_.heldSince = 0;
        SDL_WarpMouseInWindow(window_, wx, wy);
    }

    // Marks the time SDL spends pumping the system's messages: the window
    // procedure runs then, between two of the game's events.
    struct BetweenEvents {
        explicit BetweenEvents(bool& flag) : flag_(flag) { flag_ = true; }
        ~BetweenEvents() { flag_ = false; }
        BetweenEvents(const BetweenEvents&) = delete;
        BetweenEvents& operator=(const BetweenEvents&) = delete;
        bool& flag_;
    };

    bool PollSdl(SDL_Event& e) {
        const BetweenEvents between(waiting_);
        return SDL_PollEvent(&e) != 0;
    }

    // The session is ending and the system waits for the window's answer:
    // the game ends now, between two events, as on a shutdown signal. Asked
    // at any other moment, the flag ends it at the next PollEvent.
    void EndSessionNow() {
        RequestShutdown();
        if (terminateSent_ || !urgent_ || !waiting_) return;
        terminateSent_ = true;
        HostEvent terminate;
        terminate.type = HostEvent::Type::kTerminate;
        urgent_(terminate);
    }

    bool Translate(const SDL_Event& e, HostEvent& out) {
        out = HostEvent{};
        switch (e.type) {
            case SDL_QUIT:
                out.type = HostEvent::Type::kQuit;
                return true;
            case SDL_MOUSEMOTION:
                out.type = HostEvent::Type::kMouseMove;
                out.x = e.motion.x;
                out.y = e.motion.y;
                out.shift = Shift(SDL_GetModState(), e.motion.state);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
                    e.button.button != SDL_BUTTON_MIDDLE)
                    return false;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // Keep the pointer while a button drags it outside the window.
                SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
                out.type = down ? HostEvent::Type::kMouseDown : HostEvent::Type::kMouseUp;
                out.button = e.button.button == SDL_BUTTON_LEFT    ? TMouseButton::kLeft
                             : e.button.button == SDL_BUTTON_RIGHT ? TMouseButton::kRight
                                                                   : TMouseButton::kMiddle;
                out.x = e.button.x;
                out.y = e.button.y;
                out.shift = Shift(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
                return true;
            }
            case SDL_KEYDOWN:
                out.type = HostEvent::Type::kKeyDown;
                // SDL scancodes are HID usages.
                out.key = VirtualKeyFromUsage(static_cast<uint32_t>(e.key.keysym.scancode),
                                              (e.key.keysym.mod & KMOD_NUM) != 0);
                out.shift = Shift(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
                return true;
            case SDL_TEXTINPUT: {
                const std::vector<HostEvent> typed = TypedCharacters(e.text.text);
                if (typed.empty()) return false;
                pending_.insert(pending_.end(), typed.begin() + 1, typed.end());
                out = typed.front();
                return true;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        out.type = HostEvent::Type::kActivate;
                        return true;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.type = HostEvent::Type::kDeactivate;
                        return true;
                    case SDL_WINDOWEVENT_MOVED:
                        KeepPlacement();
                        NoteNormalPlacement();
                        return false;
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        KeepPlacement();
                        NoteNormalPlacement();
                        out.type = HostEvent::Type::kResize;
                        return true;
                    case SDL_WINDOWEVENT_CLOSE:
                        out.type = HostEvent::Type::kCloseRequest;
                        return true;
                    default:
                        return false;
                }
            default:
                return false;
        }
    }

    // The icon the caller drew (the game's own comes from run/); taken as a
    // copy, since SDL wants the pixels writable.
    void SetIcon(WindowIcon icon) {
        if (icon.size <= 0 || icon.argb.size() != static_cast<size_t>(icon.size) * icon.size) return;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.argb.data(), icon.size, icon.size, 32,
                                                                  icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    // After a change between window and full screen: what is held until then.
    static constexpr uint64_t kSettleMs = 1000;
    static constexpr uint64_t kHeldMs = 250;  // on the point this long: settled
    static constexpr int kMaxPlaceTries = 4;
    struct Settling {
        uint64_t placeUntil = 0;    // 0: the window's position is left alone
        int placeTries = 0;
        uint64_t pointerUntil = 0;  // 0: the pointer is left alone
        int pointerX = 0, pointerY = 0;  // on the picture
        uint64_t heldSince = 0;          // 0: not on the point at the last look
    } settling_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FramePresenter> presenter_;
    bool fullScreen_ = false;
    bool borderless_ = false;
    bool terminateSent_ = false;
    bool waiting_ = false;  // inside SDL's pumping of the system's messages
    std::function<void(const HostEvent&)> urgent_;
    std::unique_ptr<SessionEndWatch> sessionEnd_;
    WindowPlacement normal_;
    bool havePlacement_ = false;
    WindowPlacement placement_;
    std::vector<HostEvent> pending_;
    std::map<int, TTF_Font*> fonts_;  // by point size
    bool ttfStarted_ = false;
};

}  // namespace

std::unique_ptr<Host> CreateSdlHost(const WindowIcon& icon) { return std::make_unique<SdlHost>(icon); }

void ShowStartupError(const std::string& utf8, const std::string& titleUtf8) {
    // Before the window exists a signal simply ends the program: SDL must not
    // turn it into a quit request the box never reads. SDL shows the box from
    // a child process, which must not outlive the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    EndChildrenWithProgram();
    // The message box needs the video subsystem's display connection.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    const std::string title = titleUtf8.empty() ? Cp1251ToUtf8(kGameTitle) : titleUtf8;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), utf8.c_str(), nullptr);
    SDL_Quit();
}

}  // namespace grostan
