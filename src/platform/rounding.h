#pragma once
// The two ways positions become pixels: rounding half to even (as the
// game's drawing does) and truncation toward zero (bounds and hit tests).

#include <cmath>

namespace grostan {

inline int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }  // default mode: to nearest even
inline int Trunc(double v) { return static_cast<int>(v); }

}  // namespace grostan
