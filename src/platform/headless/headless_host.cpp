/*
 * Runs the host on virtual time. Posted events wait in a queue sorted by delivery time, and
 * PollEvent hands out only those whose time has come. WaitEvent jumps the clock to the next
 * deadline instead of sleeping. Display, border and text calls are recorded in public fields for
 * tests to inspect.
 */
#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cmath>

#include "platform/pixels/rounding.h"

namespace grostan {

// upper_bound places a new event after any others with the same time, so events posted for one
// moment come out in posting order.
void HeadlessHost::Post(const HostEvent& event, uint64_t atMs) {
    const auto at = std::upper_bound(queue_.begin(), queue_.end(), atMs,
                                     [](uint64_t t, const Scheduled& s) { return t < s.at; });
    queue_.insert(at, Scheduled{atMs, event});
}

void HeadlessHost::PostCloseClick(uint64_t atMs) {
    HostEvent close;
    close.type = HostEvent::Type::CloseRequest;
    Post(close, atMs);
    HostEvent quit;
    quit.type = HostEvent::Type::Quit;
    Post(quit, atMs);
}

void HeadlessHost::SetBorderless(bool value) {
    wantBorderless = value;
    if (!fullScreen) borderless = value;
}

bool HeadlessHost::PollEvent(HostEvent& event) {
    if (queue_.empty() || queue_.front().at > now_) return false;
    event = queue_.front().event;
    queue_.pop_front();
    if (event.IsPointer()) {
        pointerX = event.x;
        pointerY = event.y;
    }
    return true;
}

void HeadlessHost::WaitEvent(uint64_t timeoutMs) {
    uint64_t until = now_ + std::max<uint64_t>(timeoutMs, 1);
    // Stops at the next queued event but always moves at least 1 ms, so a loop waiting on an event
    // that is already due still sees time pass. For example, with now at 1000, a timeout of 50 and
    // the next event at 1020, the clock goes to 1020; with that event at 900 instead, it goes to
    // 1001.
    if (!queue_.empty()) until = std::min(until, std::max(queue_.front().at, now_ + 1));
    now_ = until;
}

bool HeadlessHost::PointerPosition(int& x, int& y) const {
    if (!pointerKnown) return false;
    x = pointerX;
    y = pointerY;
    return true;
}

TextSize HeadlessHost::MeasureText(const std::string& cp1251, const std::string&, int pointSize) {
    // For example, 5 characters at 10 points gives a width of lround(30.0) = 30 and a height of
    // lround(12.0) = 12.
    return {static_cast<int>(std::lround(0.6 * pointSize * static_cast<double>(cp1251.size()))),
            static_cast<int>(std::lround(1.2 * pointSize))};
}

void HeadlessHost::DrawText(Surface& surface, int x, int y, const std::string& cp1251, const std::string& fontName,
                            int pointSize, uint32_t color) {
    texts.push_back({x, y, cp1251, fontName, pointSize, color, now_});
    const TextSize size = MeasureText(cp1251, fontName, pointSize);
    // Saturated: the position comes from a settings file and may sit at the int range's end.
    surface.FillRect({x, y, SaturateToInt(int64_t{x} + size.width), SaturateToInt(int64_t{y} + size.height)},
                     Rgb565(static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                                 static_cast<uint8_t>(color >> 16)));
}

bool HeadlessHost::InitializeDisplay(bool full) {
    ++displayInits;
    if (failFullScreen && full) return false;
    fullScreen = full;
    // Leaving full screen restores the border setting that SetBorderless kept aside while the
    // window was full screen.
    if (!full) borderless = wantBorderless;
    displayUp = true;
    return true;
}

}  // namespace grostan
