// Multi-curve windows over columns of the test's own, and what their paint recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ColumnStore.h"
#include "Geometry.h"
#include "MetaFile.h"
#include "MultiGraphWindow.h"
#include "MultiPhaseGraphWindow.h"
#include "TestFiles.h"
#include "TestWindows.h"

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
    return {TruncToLogical(x * w.Scales.X), TruncToLogical(y * w.Scales.Y)};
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

// Named columns that outlive the windows built on them, in a shown MDI client.
struct TMultiFixture {
    // Declared before the client, so that the columns outlive its windows.
    std::deque<std::string> Names;
    std::vector<std::unique_ptr<TDdoubleColl>> Columns;
    TTestClient Client;

    // Adds a column; its index is the order of addition.
    int Add(std::string name, TDdoubleColl column) {
        Names.push_back(std::move(name));
        Columns.push_back(std::make_unique<TDdoubleColl>(std::move(column)));
        return static_cast<int>(Columns.size()) - 1;
    }
    TDdoubleColl& operator[](int i) { return *Columns.at(static_cast<std::size_t>(i)); }
    const char* Name(int i) const { return Names.at(static_cast<std::size_t>(i)).c_str(); }

    // A created window of the columns `curves` against column 0, of client size w x h, painted.
    TChildMultiGraphWindow& OpenMulti(const std::vector<int>& curves, bool scrollBars = false,
                                      int width = 300, int height = 200) {
        auto* names = new TNameList(static_cast<int>(curves.size()), 0, 0);
        auto* columns = new TColumnList(static_cast<int>(curves.size()), 0, 0);
        for (int i : curves) {
            names->Add(Name(i));
            columns->Add(&(*this)[i]);
        }
        auto* w =
            new TChildMultiGraphWindow(*Client, Name(0), names, &(*this)[0], columns, scrollBars);
        return Created(*w, width, height);
    }

    // A created phase-plane window of the (abscissa, ordinate) column pairs, painted.
    TChildMultiPhaseGraphWindow& OpenPhase(const std::vector<std::pair<int, int>>& pairs,
                                           int width = 300, int height = 200) {
        const int n = static_cast<int>(pairs.size());
        auto* xNames = new TNameList(n, 0, 0);
        auto* yNames = new TNameList(n, 0, 0);
        auto* xColumns = new TColumnList(n, 0, 0);
        auto* yColumns = new TColumnList(n, 0, 0);
        for (const auto& [x, y] : pairs) {
            xNames->Add(Name(x));
            yNames->Add(Name(y));
            xColumns->Add(&(*this)[x]);
            yColumns->Add(&(*this)[y]);
        }
        auto* w = new TChildMultiPhaseGraphWindow(*Client, xNames, yNames, xColumns, yColumns);
        return Created(*w, width, height);
    }

    template <class W>
    static W& Created(W& w, int width, int height) {
        w.Create();
        TTestClient::SetClientSize(w, width, height);
        w.UpdateWindow();
        return w;
    }
};
