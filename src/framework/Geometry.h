// The one conversion from a data-scaled value to a logical coordinate.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/WinTypes.h"

// Logical coordinates stay within this magnitude, so that sums of a coordinate and a window
// origin never overflow an int and the painting back ends stay within their limits.
inline constexpr int LogicalLimit = 1 << 29;

// Truncates toward zero, saturating to +-LogicalLimit; NaN becomes 0.
inline int TruncToLogical(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= LogicalLimit) {
        return LogicalLimit;
    }
    if (v <= -LogicalLimit) {
        return -LogicalLimit;
    }
    return static_cast<int>(v);
}

// Truncates toward zero in 64 bits, saturating far beyond any picture (+-2^61, so that a
// difference of two results, 2^62 at most, never overflows); NaN becomes 0.
inline std::int64_t TruncToInt64(double v) {
    constexpr double limit = 2305843009213693952.0;  // 2^61
    if (!(v == v)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(v, -limit, limit));
}

inline int SaturateToLogical(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -LogicalLimit, LogicalLimit));
}

// How one picture turns data into logical coordinates: a value times its scale, truncated toward
// zero in 64 bits, less the picture's base, then saturated to +-LogicalLimit.
struct TLogicalMapping {
    double XScale = 0;
    double YScale = 0;
    std::int64_t BaseX = 0;
    std::int64_t BaseY = 0;

    int X(double x) const { return SaturateToLogical(TruncToInt64(x * XScale) - BaseX); }
    int Y(double y) const { return SaturateToLogical(TruncToInt64(y * YScale) - BaseY); }
    // The same with `pixels` added before truncating: a place a few pixels off a value.
    int X(double x, double pixels) const {
        return SaturateToLogical(TruncToInt64(x * XScale + pixels) - BaseX);
    }
    int Y(double y, double pixels) const {
        return SaturateToLogical(TruncToInt64(y * YScale + pixels) - BaseY);
    }
    TPoint ToLogical(double x, double y) const { return {X(x), Y(y)}; }
};
