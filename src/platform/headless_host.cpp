/*
 * Delivers scripted events on virtual time. Post keeps the queue sorted by delivery time, and
 * PollEvent returns only events that are already due. WaitEvent advances the clock to the next
 * event or to the timeout, whichever comes first, and always by at least 1 ms. InitializeDisplay
 * counts every call and refuses full screen while failFullScreen is set.
 */
#include "platform/headless_host.h"

#include <algorithm>

namespace grostan {

void HeadlessHost::Post(const HostEvent& event, uint64_t atMs) {
    const auto at = std::upper_bound(queue_.begin(), queue_.end(), atMs,
                                     [](uint64_t t, const Scheduled& s) { return t < s.at; });
    queue_.insert(at, Scheduled{atMs, event});
}

bool HeadlessHost::PollEvent(HostEvent& event) {
    if (queue_.empty() || queue_.front().at > now_) return false;
    event = queue_.front().event;
    queue_.pop_front();
    return true;
}

void HeadlessHost::WaitEvent(uint64_t timeoutMs) {
    uint64_t until = now_ + std::max<uint64_t>(timeoutMs, 1);
    if (!queue_.empty()) until = std::min(until, std::max(queue_.front().at, now_ + 1));
    now_ = until;
}

bool HeadlessHost::InitializeDisplay(bool full) {
    ++displayInits;
    if (failFullScreen && full) return false;
    fullScreen = full;
    displayUp = true;
    return true;
}

}  // namespace grostan
