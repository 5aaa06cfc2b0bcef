#pragma once
// The two ways positions become pixels: rounding half to even (as the
// game's drawing does) and truncation toward zero (bounds and hit tests).
// Values from settings files can be anything, so both saturate at the int
// range (and give 0 for NaN) instead of converting out of range.

#include <cmath>
#include <cstdint>
#include <limits>

namespace grostan {

inline int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

inline int SaturateToInt(int64_t v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

inline int RoundHalfEven(double v) { return SaturateToInt(std::nearbyint(v)); }  // default mode: to nearest even
inline int Trunc(double v) { return SaturateToInt(std::trunc(v)); }

}  // namespace grostan
