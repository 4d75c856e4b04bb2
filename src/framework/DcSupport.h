// Small pieces shared by the device contexts and the recording: a visitor built from lambdas,
// the saturating conversions to int and the colour conversion to Qt.
#pragma once

#include <QColor>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/WinTypes.h"

// One callable from several lambdas, for std::visit over the record variant. List every record
// kind: a catch-all branch would let a new kind pass unnoticed.
template <class... F>
struct TOverloaded : F... {
    using F::operator()...;
};
template <class... F>
TOverloaded(F...) -> TOverloaded<F...>;

inline int SaturateToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// `rect` moved by `offset`, each edge held to the range of int: a clip box in logical
// coordinates from one in device coordinates and the window origin.
inline TRect OffsetSaturated(const TRect& rect, const TPoint& offset) {
    return {SaturateToInt(std::int64_t(rect.left) + offset.x),
            SaturateToInt(std::int64_t(rect.top) + offset.y),
            SaturateToInt(std::int64_t(rect.right) + offset.x),
            SaturateToInt(std::int64_t(rect.bottom) + offset.y)};
}

inline QColor ToQColor(TColor c) {
    return QColor(c.Red(), c.Green(), c.Blue());
}
