// Multi-curve windows over columns of the test's own, and what their paint recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MultiWindowProbe.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "data/ColumnStore.h"
#include "framework/Geometry.h"
#include "framework/MetaFile.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"

// Readable points in failure messages.
inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const TLogPen& p, std::ostream* os) {
    *os << "pen{style " << p.Style << ", width " << p.Width << ", rgb " << p.Color.Red() << ","
        << p.Color.Green() << "," << p.Color.Blue() << "}";
}

// One pen selection as the recording shows it: the pen and the segments drawn with it, in order.
struct TDrawnCurve {
    TLogPen Pen;
    std::vector<std::pair<TPoint, TPoint>> Segments;
};

// Every pen selection of a recording starts a group; the lines before the first (the axes,
// drawn with the default pen) belong to none.
inline std::vector<TDrawnCurve> PenGroups(const std::vector<TGdiRecord>& records) {
    std::vector<TDrawnCurve> groups;
    TPoint position;
    const auto line = [&](const TPoint& to) {
        if (!groups.empty()) {
            groups.back().Segments.emplace_back(position, to);
        }
        position = to;
    };
    for (const TGdiRecord& r : records) {
        if (const auto* select = std::get_if<Gdi::SelectPen>(&r)) {
            groups.push_back({select->Pen, {}});
        } else if (const auto* move = std::get_if<Gdi::MoveTo>(&r)) {
            position = move->Point;
        } else if (const auto* to = std::get_if<Gdi::LineTo>(&r)) {
            line(to->Point);
        } else if (const auto* polyline = std::get_if<Gdi::Polyline>(&r)) {
            position = polyline->Points.front();
            for (std::size_t i = 1; i < polyline->Points.size(); ++i) {
                line(polyline->Points[i]);
            }
        }
    }
    return groups;
}

// The curves of a paint, which ends by giving its pen back: the pen groups but the last, which
// must be the default pen with nothing drawn.
inline std::vector<TDrawnCurve> DrawnCurves(const std::vector<TGdiRecord>& records) {
    std::vector<TDrawnCurve> groups = PenGroups(records);
    EXPECT_FALSE(groups.empty());
    if (!groups.empty()) {
        EXPECT_TRUE(groups.back().Pen == TLogPen{});
        EXPECT_TRUE(groups.back().Segments.empty());
        groups.pop_back();
    }
    return groups;
}

// The texts drawn, in order.
inline std::vector<std::string> DrawnTexts(const std::vector<TGdiRecord>& records) {
    std::vector<std::string> texts;
    for (const TGdiRecord& r : records) {
        if (const auto* t = std::get_if<Gdi::TextOut>(&r)) {
            texts.push_back(t->Text);
        }
    }
    return texts;
}

// The window's whole picture, recorded as a copy records it.
inline std::vector<TGdiRecord> RecordPaint(TWindow& window) {
    TMetaFileDC dc(window.GetClientRect());
    TRect none;
    window.Paint(dc, true, none);
    return dc.Records();
}

// The logical point of data (x, y) in the window's current scales.
inline TPoint At(const TChildGraphWindow& w, double x, double y) {
    const TPlotScales scales = w.Mapping().Scales();
    return {TruncToLogical(x * scales.X), TruncToLogical(y * scales.Y)};
}

// The segments joining consecutive points of (xs, ys), the pairs stopping at the shorter.
inline std::vector<std::pair<TPoint, TPoint>> Polyline(const TChildGraphWindow& w,
                                                       const TDdoubleColl& xs,
                                                       const TDdoubleColl& ys) {
    std::vector<std::pair<TPoint, TPoint>> segments;
    const std::size_t n = std::min(xs.GetItemsInContainer(), ys.GetItemsInContainer());
    for (std::size_t j = 0; j + 1 < n; ++j) {
        segments.emplace_back(At(w, xs[j], ys[j]), At(w, xs[j + 1], ys[j + 1]));
    }
    return segments;
}

// Named columns, and multi-curve windows over a file of them in a shown MDI client.
struct TMultiFixture {
    std::vector<std::string> Names;
    std::vector<TDdoubleColl> Columns;
    TTestClient Client;

    // Adds a column; its index is the order of addition.
    int Add(std::string name, TDdoubleColl column) {
        Names.push_back(std::move(name));
        Columns.push_back(std::move(column));
        return static_cast<int>(Columns.size()) - 1;
    }
    const TDdoubleColl& operator[](int i) const { return Columns.at(static_cast<std::size_t>(i)); }
    // A file of the columns added so far.
    std::shared_ptr<const TDataFile> File() const { return DataFileOf(Names, Columns); }

    // A created window of the columns `curves` against column 0, of client size w x h, painted.
    TChildMultiGraphWindow& OpenMulti(const std::vector<int>& curves, bool scrollBars = false,
                                      int width = 300, int height = 200) {
        auto* w = new TChildMultiGraphWindow(*Client, File(), 0, Indices(curves), scrollBars);
        return Created(*w, width, height);
    }

    // A created phase-plane window of the (abscissa, ordinate) column pairs, painted.
    TChildMultiPhaseGraphWindow& OpenPhase(const std::vector<std::pair<int, int>>& pairs,
                                           int width = 300, int height = 200) {
        std::vector<std::size_t> xColumns;
        std::vector<std::size_t> yColumns;
        for (const auto& [x, y] : pairs) {
            xColumns.push_back(static_cast<std::size_t>(x));
            yColumns.push_back(static_cast<std::size_t>(y));
        }
        auto* w = new TChildMultiPhaseGraphWindow(*Client, File(), std::move(xColumns),
                                                  std::move(yColumns));
        return Created(*w, width, height);
    }

    static std::vector<std::size_t> Indices(const std::vector<int>& columns) {
        return {columns.begin(), columns.end()};
    }

    template <class W>
    static W& Created(W& w, int width, int height) {
        w.Create();
        TTestClient::SetClientSize(w, width, height);
        w.UpdateWindow();
        return w;
    }
};
