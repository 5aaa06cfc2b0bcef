#include "platform/pixels/frame_output.h"

#include <bit>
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

// `count` pixels widened to 32 bits, red and blue at the given shifts, opaque:
// each colour's top bits repeated into its low bits. Plain shifts and masks on
// each pixel, the count in a local: the compiler turns this into vector code.
template <int kRedShift, int kBlueShift>
[[gnu::always_inline]] inline void WidenRun(const uint16_t* in, uint32_t* out, size_t count) {
    for (size_t x = 0; x < count; ++x) {
        const uint32_t p = in[x];
        const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        out[x] = 0xFF000000u | ((r << 3 | r >> 2) << kRedShift) | ((g << 2 | g >> 4) << 8) |
                 ((b << 3 | b >> 2) << kBlueShift);
    }
}

}  // namespace

// Built twice where the build can choose the wider vectors at run time (CMakeLists.txt).
__attribute__((GROSTAN_VECTOR_CLONES)) void ToXrgb8888(const Surface& frame, void* dest, int pitchBytes) {
    const size_t width = static_cast<size_t>(frame.Width());
    for (int y = 0; y < frame.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dest) + static_cast<size_t>(y) * pitchBytes);
        WidenRun<16, 0>(frame.Pixels() + y * width, row, width);
    }
}

// Rows without a gap: the whole frame is one run. Red in the lowest byte of a
// little-endian word is red first in memory.
__attribute__((GROSTAN_VECTOR_CLONES)) void ToRgbaBytes(const Surface& frame, uint8_t* dest) {
    static_assert(std::endian::native == std::endian::little, "the canvas's bytes are written as little-endian words");
    const size_t count = static_cast<size_t>(frame.Width()) * frame.Height();
    WidenRun<0, 16>(frame.Pixels(), reinterpret_cast<uint32_t*>(dest), count);
}

}  // namespace grostan
