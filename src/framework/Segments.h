// Joining the segments of a curve where that changes no pixel.
#pragma once

#include <algorithm>
#include <span>

#include "Dc.h"

// Calls line(from, to) for lines that light the same pixels as `segments` drawn in order, each
// leaving out its end, with a solid one-pixel pen over the picture: connected vertical segments
// of one column become one line. A curve of many points per column then costs a line per
// column instead of one per point.
template <class F>
void ForEachJoinedLine(std::span<const TSegment> segments, F line) {
    const auto vertical = [](const TSegment& s) { return s.a.x == s.b.x && s.a.y != s.b.y; };
    // The rows a vertical segment lights, its end left out: lo..hi.
    const auto lit = [](const TSegment& s, int& lo, int& hi) {
        lo = s.b.y > s.a.y ? s.a.y : s.b.y + 1;
        hi = s.b.y > s.a.y ? s.b.y - 1 : s.a.y;
    };
    std::size_t i = 0;
    while (i < segments.size()) {
        const TSegment& first = segments[i];
        if (!vertical(first)) {
            line(first.a, first.b);
            ++i;
            continue;
        }
        // Each segment of the run starts where the last ended, on the row that one left out, so
        // together they light one unbroken span of the column.
        int lo = 0, hi = 0;
        lit(first, lo, hi);
        std::size_t j = i + 1;
        while (j < segments.size() && vertical(segments[j]) && segments[j].a == segments[j - 1].b &&
               segments[j].a.x == first.a.x) {
            int l = 0, h = 0;
            lit(segments[j], l, h);
            lo = std::min(lo, l);
            hi = std::max(hi, h);
            ++j;
        }
        if (j == i + 1) {
            line(first.a, first.b);  // nothing to join: the segment as it was given
        } else {
            line(TPoint{first.a.x, lo}, TPoint{first.a.x, hi + 1});
        }
        i = j;
    }
}
