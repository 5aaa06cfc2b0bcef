#include "platform/pixels/frame_output.h"

#include <cstring>

namespace grostan {

bool UnchangedFrames::MustPresent(const Surface& frame, uint64_t nowMs) {
    const size_t count = static_cast<size_t>(frame.Width()) * frame.Height();
    const bool same = !stale_ && shown_.size() == count && nowMs - shownAtMs_ < kRefreshMs &&
                      std::memcmp(shown_.data(), frame.Pixels(), count * sizeof(uint16_t)) == 0;
    if (same) return false;
    shown_.assign(frame.Pixels(), frame.Pixels() + count);
    stale_ = false;
    shownAtMs_ = nowMs;
    return true;
}

namespace {

// Plain shifts and masks on each pixel, the size in a local: the compiler
// turns this into vector code, as wide as the function it is built into.
[[gnu::always_inline]] inline void ConvertRows(const Surface& frame, void* dest, int pitchBytes) {
    const int width = frame.Width(), height = frame.Height();
    for (int y = 0; y < height; ++y) {
        const uint16_t* in = frame.Pixels() + static_cast<size_t>(y) * width;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dest) + static_cast<size_t>(y) * pitchBytes);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = in[x];
            const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            out[x] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
        }
    }
}

[[gnu::target("avx2")]] void ConvertRowsAvx2(const Surface& frame, void* dest, int pitchBytes) {
    ConvertRows(frame, dest, pitchBytes);
}

void ConvertRowsPlain(const Surface& frame, void* dest, int pitchBytes) { ConvertRows(frame, dest, pitchBytes); }

}  // namespace

// Built twice, the wider vectors chosen once when the processor has them.
// Chosen here rather than by the loader (target_clones), which Windows lacks.
void ToXrgb8888(const Surface& frame, void* dest, int pitchBytes) {
    static const auto convert = __builtin_cpu_supports("avx2") ? ConvertRowsAvx2 : ConvertRowsPlain;
    convert(frame, dest, pitchBytes);
}

}  // namespace grostan
