/*
 * Draws and drives the information dialog on the game's own surface. Show queues a message and
 * records it; the front of the queue is the one displayed, and closing removes only it, so the
 * next queued message appears. Panel and OkButton derive fixed rectangles centred on the surface,
 * used by both HandleInput's hit test and DrawOver, and the pointer position taken from input is
 * drawn as an arrow.
 */
#include "platform/forms/message_dialog.h"

#include <algorithm>

namespace grostan {

namespace {

constexpr int kPanelWidth = 420, kPanelHeight = 130;
constexpr int kButtonWidth = 90, kButtonHeight = 28;
constexpr const char* kFont = "Verdana";
constexpr int kTextPoints = 10;
constexpr uint16_t kFace = Rgb565(212, 208, 200), kLight = Rgb565(255, 255, 255), kShadow = Rgb565(128, 128, 128),
                   kDark = Rgb565(64, 64, 64), kTitle = Rgb565(10, 36, 106), kInk = Rgb565(0, 0, 0);
constexpr uint32_t kTextColor = 0x000000, kTitleTextColor = 0xFFFFFF;

bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// A raised box with a light top-left and a dark bottom-right edge.
void RaisedBox(Surface& s, const TRect& r) {
    // Each fill stops one pixel shorter on the right and bottom, leaving one-pixel bands: dark on
    // the outer right and bottom, light on the top and left, shadow just inside the right and
    // bottom, face in the middle.
    s.FillRect(r, kDark);
    s.FillRect({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, kLight);
    s.FillRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, kShadow);
    s.FillRect({r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom - 2}, kFace);
}

// The usual arrow pointer, tip at (x, y): the game hides the system one.
void Arrow(Surface& s, int x, int y) {
    for (int row = 0; row < 16; ++row) {
        // Rows widen by one pixel up to 11 at row 10 and stay 11 wide to row 15; the first and
        // last pixel of each row and the whole last row form the ink outline, the inside is white,
        // and pixels off the surface are skipped.
        const int width = std::min(row, 10) + 1;
        for (int col = 0; col < width; ++col) {
            const int px = x + col, py = y + row;
            if (px < 0 || py < 0 || px >= s.Width() || py >= s.Height()) continue;
            const bool edge = col == 0 || col == width - 1 || row == 15;
            s.Pixels()[static_cast<size_t>(py) * s.Width() + px] = edge ? kInk : kLight;
        }
    }
}

void CentredText(Surface& s, Host& host, const std::string& text, int centreX, int centreY, uint32_t color) {
    const TextSize size = host.MeasureText(text, kFont, kTextPoints);
    host.DrawText(s, centreX - size.width / 2, centreY - size.height / 2, text, kFont, kTextPoints, color);
}

}  // namespace

void TMessageDialog::Show(const std::string& cp1251) {
    waiting_.push_back(cp1251);
    shown_.push_back(cp1251);
}

void TMessageDialog::CloseCurrent() {
    if (!waiting_.empty()) waiting_.pop_front();
}

TRect TMessageDialog::Panel() const {
    const int left = (kSurfaceWidth - kPanelWidth) / 2, top = (kSurfaceHeight - kPanelHeight) / 2;
    return {left, top, left + kPanelWidth, top + kPanelHeight};
}

TRect TMessageDialog::OkButton() const {
    const TRect p = Panel();
    // Centred across the panel, its bottom edge 14 pixels above the panel's.
    const int left = (p.Left + p.Right - kButtonWidth) / 2, top = p.Bottom - 14 - kButtonHeight;
    return {left, top, left + kButtonWidth, top + kButtonHeight};
}

bool TMessageDialog::HandleInput(const HostEvent& e) {
    // While closed, every event goes back to the application.
    if (!IsOpen()) return false;
    switch (e.type) {
        case HostEvent::Type::kMouseMove:
            pointerX_ = e.x;
            pointerY_ = e.y;
            return true;
        case HostEvent::Type::kMouseDown:
            pointerX_ = e.x;
            pointerY_ = e.y;
            // The position is kept first, so the pointer is drawn where the click landed even when
            // it misses OK.
            if (e.button == TMouseButton::kLeft && Inside(OkButton(), e.x, e.y)) CloseCurrent();
            return true;
        case HostEvent::Type::kKeyDown:
            if (e.key == kKeyEnter || e.key == kKeyEsc || e.key == kKeySpace) CloseCurrent();
            return true;
        case HostEvent::Type::kCloseRequest:
        case HostEvent::Type::kQuit:
            CloseCurrent();
            return true;
        case HostEvent::Type::kMouseUp:
        case HostEvent::Type::kKeyPress: return true;
        // Activation, resize, termination and leaving full screen are not taken, so the
        // application still handles them while the dialog is open.
        case HostEvent::Type::kActivate:
        case HostEvent::Type::kDeactivate:
        case HostEvent::Type::kResize:
        case HostEvent::Type::kTerminate:
        case HostEvent::Type::kFullScreenLeft: return false;
    }
    return false;
}

void TMessageDialog::DrawOver(Surface& s, Host& host) const {
    if (!IsOpen()) return;
    const TRect p = Panel();
    RaisedBox(s, p);
    s.FillRect({p.Left + 3, p.Top + 3, p.Right - 3, p.Top + 24}, kTitle);
    host.DrawText(s, p.Left + 8, p.Top + 5, Title, kFont, kTextPoints, kTitleTextColor);
    CentredText(s, host, Text(), (p.Left + p.Right) / 2, p.Top + 52, kTextColor);
    const TRect ok = OkButton();
    RaisedBox(s, ok);
    CentredText(s, host, "OK", (ok.Left + ok.Right) / 2, (ok.Top + ok.Bottom) / 2, kTextColor);
    Arrow(s, pointerX_, pointerY_);
}

}  // namespace grostan
