// The one conversion from a data-scaled value to a logical coordinate.
#pragma once

#include <cmath>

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
