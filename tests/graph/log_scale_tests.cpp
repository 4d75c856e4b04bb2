// Logarithmic axes: their graduations and labels on a table of ranges, the automatic scaling to
// whole decades, curves broken at values without a place, the "Logarithmique" boxes of the
// scales dialog, and the read-out, zoom and scroll bars along the logarithms.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "RecordScript.h"
#include "ScopedModalHook.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "framework/MetaFile.h"
#include "graph/CurveDrawing.h"
#include "graph/Graduations.h"
#include "graph/GraphPicture.h"
#include "graph/GraphView.h"

namespace {

using Lines = std::vector<std::string>;

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr TLogAxes kBoth{true, true};

// The mapping of a window of width x height whose axes are both logarithmic.
TPlotMapping LogMapping(const TView& view, int width, int height, TLogAxes log = kBoth) {
    return {view, width, height, TPlotMapping::ScalesFor(view, width, height, log), log};
}

// The texts of the axes as drawn, x labels then y labels, without the two names.
std::pair<Lines, Lines> Labels(const TPlotMapping& mapping) {
    TMetaFileDC dc(TRect{0, 0, 2000, 2000});
    DrawAxes(dc, mapping, "x", "y");
    Lines x, y;
    uint align = 0;
    for (const TGdiRecord& r : dc.Records()) {
        if (const auto* a = std::get_if<Gdi::SetTextAlign>(&r)) {
            align = a->Flags;
        } else if (const auto* t = std::get_if<Gdi::TextOut>(&r)) {
            (align == (TA_RIGHT | TA_TOP) ? y : x).push_back(t->Text);
        }
    }
    x.erase(x.end() - 2, x.end());  // the names
    return {x, y};
}

TEST(LogScale, GraduationsOnATableOfRanges) {
    struct TCase {
        const char* Name;
        double Low, High;
        int Width, Height;
        Lines X, Y;
    };
    const Lines sixDecades{"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
    const TCase cases[] = {
        {"one decade: 2 and 5 between the powers",
         1,
         10,
         300,
         200,
         {"1", "2", "5", "10"},
         {"1", "2", "5", "10"}},
        {"six decades: the powers", 1e-3, 1e3, 600, 400, sixDecades, sixDecades},
        {"six decades in a small window: every second power along x",
         1e-3,
         1e3,
         300,
         200,
         {"0.01", "1", "100"},
         sixDecades},
        {"300 decades: every 50th power along x, every 20th along y",
         1e-150,
         1e150,
         800,
         600,
         {"1e-150", "1e-100", "1e-50", "1", "1e+50", "1e+100", "1e+150"},
         {"1e-140", "1e-120", "1e-100", "1e-80", "1e-60", "1e-40", "1e-20", "1", "1e+20", "1e+40",
          "1e+60", "1e+80", "1e+100", "1e+120", "1e+140"}},
        {"within a decade: 2 and 5", 2, 8, 300, 200, {"2", "5"}, {"2", "5"}},
        {"within a decade, no power nor 2 or 5: the quarters",
         3,
         4,
         300,
         200,
         {"3", "3.25", "3.5", "3.75", "4"},
         {"3", "3.25", "3.5", "3.75", "4"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPlotMapping mapping = LogMapping({c.Low, c.Low, c.High, c.High}, c.Width, c.Height);
        const auto [x, y] = Labels(mapping);
        EXPECT_EQ(x, c.X);
        EXPECT_EQ(y, c.Y);
        // In rising places, the grid leaving out the one on the axis.
        const std::vector<TGraduation> along = XGraduations(mapping);
        ASSERT_EQ(along.size(), c.X.size());
        for (std::size_t i = 0; i < along.size(); ++i) {
            EXPECT_EQ(along[i].AtAxis, along[i].Value == c.Low);
            if (i > 0) {
                EXPECT_GT(mapping.Picture().X(along[i].Value),
                          mapping.Picture().X(along[i - 1].Value));
            }
        }
    }
}

TEST(LogScale, AutoScaleRoundsOutToDecadesOverThePositiveValues) {
    struct TCase {
        std::vector<double> Values;
        double Low, High;
    };
    const TCase cases[] = {
        {{1.5, 37}, 1, 100},
        {{0.5, 37}, 0.1, 100},
        {{10, 100}, 10, 100},
        // A single power of ten gets a decade each side.
        {{10, 10}, 1, 100},
        // Values at and below zero, and missing ones, add nothing.
        {{-3, 0, 2e-5, 3, kMissing}, 1e-5, 10},
        // Without a positive value, one decade.
        {{0, -1}, 1, 10},
        {{}, 1, 10},
        // The ends of the doubles.
        {{DBL_TRUE_MIN, DBL_MAX}, DBL_TRUE_MIN, DBL_MAX},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Values));
        TDdoubleColl x;
        TDdoubleColl y;
        for (const double v : c.Values) {
            x.Add(v);
            y.Add(v);
        }
        std::vector<TDdoubleColl> columns;
        columns.push_back(std::move(x));
        columns.push_back(std::move(y));
        const TGraph graph = OneCurveGraph(DataFileOf({"x", "y"}, std::move(columns)), 0, 1);
        EXPECT_EQ(FullViewOf(graph.Curves, kBoth), (TView{c.Low, c.Low, c.High, c.High}));
        EXPECT_EQ(FullViewOf(graph.Curves, {true, false}).YMax, FullViewOf(graph.Curves).YMax)
            << "a linear axis as before";
    }
}

// Recorded moves and lines of a curve drawn on the mapping of a logarithmic ordinate.
Lines Drawn(const std::vector<double>& xs, const std::vector<double>& ys, TLogAxes log,
            bool points) {
    TDdoubleColl x, y;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        x.Add(xs[i]);
        y.Add(ys[i]);
    }
    const TPlotMapping mapping = LogMapping({1, 1, 10, 10000}, 300, 200, log);
    TMetaFileDC dc(TRect{-1000, -1000, 1000, 1000});
    DrawClippedCurve(dc, dc.GetClipBox(), x, y, mapping.Picture(), points);
    Lines drawn;
    for (const std::string& line : Script(dc.Records())) {
        if (line.rfind("move", 0) == 0 || line.rfind("line", 0) == 0 ||
            line.rfind("pixel", 0) == 0) {
            drawn.push_back(line);
        }
    }
    return drawn;
}

TEST(LogScale, ValuesAtOrBelowZeroBreakTheCurve) {
    // 100 pixels per decade along y (200 * 2/3 over 4 decades, less a rounding), 200 along x.
    const std::vector<double> x{1, 2, 3, 4, 5, 6, 7};
    const std::vector<double> y{1, 10, 0, 100, -5, 1000, 10000};
    const TPlotMapping mapping = LogMapping({1, 1, 10, 10000}, 300, 200);
    const auto at = [&](double vx, double vy) {
        const TPoint p = mapping.ToLogical(vx, vy);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    EXPECT_EQ(Drawn(x, y, kBoth, false), (Lines{"move " + at(1, 1), "line " + at(2, 10),
                                                "move " + at(6, 1000), "line " + at(7, 10000)}));
    EXPECT_EQ(Drawn(x, y, kBoth, true), (Lines{"pixel " + at(1, 1), "pixel " + at(6, 1000)}));
    // On a logarithmic abscissa, the points at or below zero there.
    EXPECT_EQ(Drawn({-1, 0, 1, 2, 3}, {1, 2, 3, 4, 5}, {true, false}, false).size(), 3u);
    EXPECT_TRUE(Drawn({1, 2, 3}, {-1, kMissing, 0}, kBoth, false).empty());
}

TEST(LogScale, AShiftedCurveTakesTheLogarithmsOfItsShiftedAbscissas) {
    std::vector<TDdoubleColl> columns(2);
    for (const double v : {95.0, 100.0, 101.0, 110.0, 200.0}) {
        columns[0].Add(v);
        columns[1].Add(v);
    }
    TGraph graph = OneCurveGraph(DataFileOf({"x", "y"}, std::move(columns)), 0, 1);
    graph.Curves[0].XOffset = -100;
    // Shifted, the abscissas are -5, 0, 1, 10 and 100: the positive ones span two decades.
    EXPECT_EQ(FullViewOf(graph.Curves, kBoth), (TView{1, 10, 100, 1000}));

    const TPlotMapping mapping = LogMapping({1, 10, 100, 1000}, 300, 200);
    TPictureMapping shifted = mapping.Picture();
    shifted.XOffset = -100;
    const auto at = [&](double x, double y) {
        const TPoint p = mapping.ToLogical(x, y);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    TMetaFileDC dc(TRect{-1000, -1000, 1000, 1000});
    DrawClippedCurve(dc, dc.GetClipBox(), graph.Curves[0].XData(), graph.Curves[0].YData(),
                     shifted);
    Lines drawn;
    for (const std::string& line : Script(dc.Records())) {
        if (line.rfind("move", 0) == 0 || line.rfind("line", 0) == 0) {
            drawn.push_back(line);
        }
    }
    // Those at and below zero once shifted have no place.
    EXPECT_EQ(drawn, (Lines{"move " + at(1, 101), "line " + at(10, 110), "line " + at(100, 200)}));
}

// Runs the scales dialog, setting each axis's box, and the fields given.
void SetScales(TChildGraphWindow& w, bool logX, bool logY,
               std::vector<std::pair<int, const char*>> fields = {}) {
    TScopedModalHook hook([&](QDialog& d) {
        Box(d, 105)->setChecked(logX);
        Box(d, 106)->setChecked(logY);
        for (const auto& [id, text] : fields) {
            Edit(d, id)->setText(text);
        }
        Press(d, IDOK);
    });
    w.CmScales();
}

TEST(LogScale, TheScalesDialogTurnsEachAxisLogarithmicAndBack) {
    TGraphFixture f;
    auto& w = f.Open(Column({0, 1, 2, 3}), Column({-2, 0.5, 37, 3}), true);
    ASSERT_EQ(Probe(w).FullView, (TView{0, -3, 4, 40}));
    bool shownX = true, shownY = true;
    QString texts[2];
    TScopedModalHook look([&](QDialog& d) {
        shownX = Box(d, 105)->isChecked();
        shownY = Box(d, 106)->isChecked();
        texts[0] = Box(d, 105)->text();
        texts[1] = Box(d, 106)->text();
        Box(d, 106)->setChecked(true);
        Press(d, IDCANCEL);
    });
    w.CmScales();
    EXPECT_FALSE(shownX || shownY);
    EXPECT_EQ(texts[0], "Logarithmique");
    EXPECT_EQ(texts[1], "Logarithmique");
    EXPECT_EQ(w.Mapping().Log(), TLogAxes{}) << "cancelled";

    // Y logarithmic, its typed lower bound at or below zero: its full view's, whole decades.
    SetScales(w, false, true, {{103, "-3"}, {104, "40"}});
    EXPECT_EQ(w.Mapping().Log(), (TLogAxes{false, true}));
    EXPECT_EQ(Probe(w).FullView, (TView{0, 0.1, 4, 100}));
    EXPECT_EQ(Probe(w).PrevView, Probe(w).FullView);
    EXPECT_EQ(Probe(w).View, (TView{0, 0.1, 4, 40}));
    EXPECT_DOUBLE_EQ(Probe(w).Scales.Y, -(200 * 2.0 / 3) / std::log10(400.0));
    // The scroll bars count in the logarithms: three decades, of which the view shows 2.6.
    int min = -1, max = -1;
    Probe(w).VScrollBar->GetRange(min, max);
    EXPECT_EQ(max, 115);

    // The box shows the axis logarithmic; unchecked, the axis is linear again on its full view.
    TScopedModalHook again([&](QDialog& d) {
        shownY = Box(d, 106)->isChecked();
        Box(d, 106)->setChecked(false);
        Edit(d, 103)->setText("-3");
        Edit(d, 104)->setText("40");
        Press(d, IDOK);
    });
    w.CmScales();
    EXPECT_TRUE(shownY);
    EXPECT_EQ(w.Mapping().Log(), TLogAxes{});
    EXPECT_EQ(Probe(w).FullView, (TView{0, -3, 4, 40}));
    EXPECT_EQ(Probe(w).View, (TView{0, -3, 4, 40}));
}

TEST(LogScale, ReadOutZoomAndScrollBarsWorkAlongTheLogarithms) {
    TGraphFixture f;
    auto& w = f.Open(Column({1, 1000}), Column({0.01, 100}), true);
    SetScales(w, true, true, {{102, "1000"}, {104, "100"}});
    ASSERT_EQ(Probe(w).View, (TView{1, 0.01, 1000, 100}));
    // Three decades over 200 pixels along x, four over 133 along y.
    double x = 0, y = 0;
    ASSERT_TRUE(w.Mapping().ToWorld({154, 170}, x, y));
    EXPECT_NEAR(std::log10(x), 1.5, 1e-12);
    EXPECT_NEAR(std::log10(y), -2, 1e-12);
    w.EvMouseMove(0, {154, 170});
    EXPECT_EQ(w.GetCaption(), "v / t   x=31.6228 / y=0.01");

    // A zoom over columns 66 to 133 of the plot's 200: 10^0.99 to 10^1.995 along x.
    w.EvLButtonDown(0, {54 + 66, 40});
    w.EvMouseMove(0, {54 + 133, 150});
    w.EvLButtonUp(0, {54 + 133, 150});
    EXPECT_NEAR(std::log10(Probe(w).View.XMin), 66 * 3 / 200.0, 1e-12);
    EXPECT_NEAR(std::log10(Probe(w).View.XMax), 133 * 3 / 200.0, 1e-12);
    EXPECT_NEAR(std::log10(Probe(w).View.YMin), -2 + (170 - 150) * 4 / (200 * 2 / 3.0), 1e-12);
    // One decade of the three: the bar spans 300 hundredths, at 100.
    Probe(w).View.XMin = 10;
    Probe(w).View.XMax = 100;
    w.SyncScrollBars();
    int min = -1, max = -1;
    Probe(w).HScrollBar->GetRange(min, max);
    EXPECT_EQ(max, 300);
    EXPECT_EQ(Probe(w).HScrollBar->GetPosition(), 100);
    Probe(w).HScrollBar->SetPosition(200);
    w.HScrollNotify(SB_THUMBPOSITION);
    EXPECT_NEAR(Probe(w).View.XMin, 100, 1e-9);
    EXPECT_NEAR(Probe(w).View.XMax, 1000, 1e-9);
    // The right button goes back, then to the full view.
    w.EvRButtonDown(0, {});
    w.EvRButtonDown(0, {});
    EXPECT_EQ(Probe(w).View, Probe(w).FullView);
}

}  // namespace
