// Views of a curve as a window lays them out, the curve drawn from every row, and the same
// view's pixel-column answers computed here from the rows as a server computes them: the
// reference the table's pictures are held to.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/ColumnStore.h"
#include "framework/MetaFile.h"
#include "framework/PainterDc.h"
#include "graph/CurveDrawing.h"
#include "graph/PlotMapping.h"
#include "remote/PixelColumns.h"

// A window's view of a curve: its data range and client size.
struct TPictureView {
    std::string Name;
    TView Range;
    int Width = 0;
    int Height = 0;

    TPlotMapping Plot() const { return TPlotMapping(Range, Width, Height); }
    // The whole client area in logical coordinates: what a window's paint clips to.
    TViewColumns Columns() const {
        const TPlotMapping plot = Plot();
        const TPoint o = plot.Origin();
        return {plot.Picture().Logical, {o.x, o.y, o.x + Width, o.y + Height}};
    }
};

// The usual views of a curve: full, zoomed on a part of both ranges, narrow, one pixel column
// wide, and a range holding no rows.
inline std::vector<TPictureView> StandardViews(const TDdoubleColl& t, const TDdoubleColl& v) {
    const TValueRange x = t.Extremes();
    const TValueRange y = v.Extremes();
    const double w = x.Max - x.Min;
    const double h = y.Max - y.Min;
    return {
        {"full", {x.Min, y.Min, x.Max, y.Max}, 640, 400},
        {"zoomed",
         {x.Min + 0.3 * w, y.Min + 0.35 * h, x.Min + 0.45 * w, y.Min + 0.6 * h},
         500,
         300},
        {"narrow", {x.Min, y.Min, x.Max, y.Max}, 24, 300},
        {"one pixel column", {x.Min, y.Min, x.Max, y.Max}, 1, 200},
        {"empty range", {x.Max + w, y.Min, x.Max + 2 * w, y.Max}, 400, 300},
    };
}

// Draws on a white client area of the view's size, clipped to it, as a window's paint does.
inline QImage DrawnImage(const TPictureView& view, const std::function<void(TDC&)>& draw) {
    QImage image(view.Width, view.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterDC dc(painter, {0, 0, view.Width, view.Height});
    dc.SetWindowOrg(view.Plot().Origin());
    dc.SelectObject(TPen(TColor(0, 0, 255)));
    draw(dc);
    return image;
}

inline std::vector<TGdiRecord> Recorded(const TPictureView& view,
                                        const std::function<void(TDC&)>& draw) {
    TMetaFileDC dc({0, 0, view.Width, view.Height});
    dc.SetWindowOrg(view.Plot().Origin());
    dc.SelectObject(TPen(TColor(0, 0, 255)));
    draw(dc);
    return dc.Records();
}

// A recorded drawing as the figure it makes on a back end that draws lines whole, ends
// included: its slanted lines, the stretch each column's vertical lines cover, and where its
// connected runs start and end. Lines drawn in another order, or twice, make the same figure.
struct TFigure {
    std::set<std::array<int, 4>> Slanted;
    std::map<int, std::vector<std::pair<int, int>>> Vertical;  // merged, in order
    std::vector<TPoint> Starts;
    std::vector<TPoint> Ends;
    friend bool operator==(const TFigure&, const TFigure&) = default;
};

inline void PrintTo(const TFigure& f, std::ostream* out) {
    *out << f.Slanted.size() << " slanted lines, " << f.Vertical.size() << " columns, "
         << f.Starts.size() << " runs";
}

inline TFigure Figure(const std::vector<TGdiRecord>& records) {
    TFigure figure;
    std::map<int, std::vector<std::pair<int, int>>> vertical;
    TPoint at{};
    bool open = false;
    const auto moveTo = [&](const TPoint& p) {
        if (open && p != at) {
            figure.Ends.push_back(at);
            open = false;
        }
        at = p;
    };
    const auto lineTo = [&](const TPoint& p) {
        if (!open) {
            figure.Starts.push_back(at);
            open = true;
        }
        if (p.x == at.x) {
            vertical[p.x].push_back({std::min(p.y, at.y), std::max(p.y, at.y)});
        } else {
            const auto [a, b] = std::minmax(at, p, [](const TPoint& u, const TPoint& v) {
                return std::pair(u.x, u.y) < std::pair(v.x, v.y);
            });
            figure.Slanted.insert({a.x, a.y, b.x, b.y});
        }
        at = p;
    };
    for (const TGdiRecord& r : records) {
        if (const auto* m = std::get_if<Gdi::MoveTo>(&r)) {
            moveTo(m->Point);
        } else if (const auto* l = std::get_if<Gdi::LineTo>(&r)) {
            lineTo(l->Point);
        } else if (const auto* pl = std::get_if<Gdi::Polyline>(&r)) {
            moveTo(pl->Points.front());
            for (std::size_t i = 1; i < pl->Points.size(); ++i) {
                lineTo(pl->Points[i]);
            }
        }
    }
    if (open) {
        figure.Ends.push_back(at);
    }
    for (auto& [x, stretches] : vertical) {
        std::sort(stretches.begin(), stretches.end());
        auto& merged = figure.Vertical[x];
        for (const auto& s : stretches) {
            if (!merged.empty() && s.first <= merged.back().second) {
                merged.back().second = std::max(merged.back().second, s.second);
            } else {
                merged.push_back(s);
            }
        }
    }
    return figure;
}

inline std::function<void(TDC&)> CurveOf(const TPictureView& view, const TDdoubleColl& t,
                                         const TDdoubleColl& v) {
    return [&t, &v, mapping = view.Plot().Picture()](TDC& dc) {
        DrawClippedCurve(dc, dc.GetClipBox(), t, v, mapping);
    };
}

// The rows of each pixel column of the view, in time order.
inline std::map<int, std::vector<TSample>> RowsByColumn(const TViewColumns& view,
                                                        const TDdoubleColl& t,
                                                        const TDdoubleColl& v) {
    std::map<int, std::vector<TSample>> columns;
    for (std::size_t i = 0; i < t.GetItemsInContainer(); ++i) {
        const int x = view.Mapping.X(t[i]);
        if (x >= view.Clip.left && x < view.Clip.right) {
            columns[x].push_back({t[i], v[i]});
        }
    }
    return columns;
}

// What the summary query answers.
inline std::vector<TColumnSummary> ReferenceSummaries(const TViewColumns& view,
                                                      const TDdoubleColl& t,
                                                      const TDdoubleColl& v) {
    std::vector<TColumnSummary> summaries;
    for (const auto& [x, rows] : RowsByColumn(view, t, v)) {
        const auto byValue = [](const TSample& a, const TSample& b) { return a.V < b.V; };
        summaries.push_back({x, rows.size(), rows.front(), rows.back(),
                             *std::min_element(rows.begin(), rows.end(), byValue),
                             *std::max_element(rows.begin(), rows.end(), byValue)});
    }
    return summaries;
}

// What the rows query answers.
inline std::vector<TSample> ReferenceRows(const TViewColumns& view, const TDetailPlan& plan,
                                          const TDdoubleColl& t, const TDdoubleColl& v) {
    const auto columns = RowsByColumn(view, t, v);
    std::vector<TSample> rows;
    for (const int x : plan.RowColumns) {
        const std::vector<TSample>& column = columns.at(x);
        rows.insert(rows.end(), column.begin(), column.end());
    }
    return rows;
}

// What the last rows query answers.
inline std::vector<TLastRowDetail> ReferenceLastRows(const TViewColumns& view,
                                                     const TDetailPlan& plan, const TDdoubleColl& t,
                                                     const TDdoubleColl& v) {
    const auto columns = RowsByColumn(view, t, v);
    std::vector<TLastRowDetail> details;
    for (const TLastRow& asked : plan.LastRows) {
        TLastRowDetail d;
        d.X = asked.X;
        for (const TSample& s : columns.at(asked.X)) {
            if (view.Mapping.Y(s.V) == asked.Row) {
                d.EarliestOnRow = d.OnRow++ == 0 ? s : d.EarliestOnRow;
            } else {
                ++d.OffRow;
                d.LatestOffRow = s;
            }
        }
        details.push_back(d);
    }
    return details;
}

// A curve as the table path gives it: the summaries, the plan, its details, assembled.
struct TReducedCurve {
    TDdoubleColl T;
    TDdoubleColl V;
    TDetailPlan Plan;
};

inline TReducedCurve ReferenceCurve(const TViewColumns& view, const TDdoubleColl& t,
                                    const TDdoubleColl& v, std::uint64_t rowBudget) {
    TReducedCurve curve;
    std::vector<TColumnSummary> summaries = ReferenceSummaries(view, t, v);
    if (!CheckSummaries(summaries, view)) {
        ADD_FAILURE() << "the reference summaries pass the checks";
    }
    curve.Plan = PlanDetails(summaries, view, rowBudget);
    const std::vector<TSample> rows = ReferenceRows(view, curve.Plan, t, v);
    std::vector<TLastRowDetail> details = ReferenceLastRows(view, curve.Plan, t, v);
    if (!CheckRows(rows, summaries, curve.Plan, view) ||
        !CheckLastRows(details, summaries, curve.Plan, view)) {
        ADD_FAILURE() << "the reference details pass the checks";
    }
    AssembleCurve(summaries, curve.Plan, rows, details, curve.T, curve.V);
    return curve;
}
