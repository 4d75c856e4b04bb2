// The picture of a one-curve window: axes, graduations, names and curve, at exact logical
// coordinates, checked on the recording device context.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "GraphTestSupport.h"
#include "RecordScript.h"
#include "framework/MetaFile.h"
#include "framework/PainterDc.h"
#include "framework/TextCodec.h"
#include "graph/CurveDrawing.h"

namespace {

using Lines = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Paints the window on a recording of its client area (or of `clip`, standing for the part of
// the client area a partial repaint covers).
Lines Record(TChildGraphWindow& w, TRect clip = {}) {
    TMetaFileDC dc(clip.IsEmpty() ? w.GetClientRect() : clip);
    TRect rect;
    w.Paint(dc, true, rect);
    return Script(dc.Records());
}

Lines Axes(const Lines& all) {
    // Everything up to the curve's pen.
    Lines axes;
    for (const auto& l : all) {
        if (l.rfind("pen ", 0) == 0) {
            break;
        }
        axes.push_back(l);
    }
    return axes;
}

TEST(Paint, AxesGraduationsAndNamesSitAtTheirLogicalCoordinates) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    ASSERT_EQ(w.GetClientRect(), (TRect{0, 0, 300, 200}));
    const Lines expected = {
        "org -54 -170",   "move 200 0",   "line 0 0",      "line 0 -133",    "align 0",
        "text 0 8 0",     "move 0 6",     "line 0 0",      "text 50 8 1",    "move 50 6",
        "line 50 0",      "text 100 8 2", "move 100 6",    "line 100 0",     "text 150 8 3",
        "move 150 6",     "line 150 0",   "text 200 8 4",  "move 200 6",     "line 200 0",
        "align 2",        "text -6 -8 0", "move -6 0",     "line 0 0",       "text -6 -41 1",
        "move -6 -33",    "line 0 -33",   "text -6 -74 2", "move -6 -66",    "line 0 -66",
        "text -6 -108 3", "move -6 -100", "line 0 -100",   "text -6 -141 4", "move -6 -133",
        "line 0 -133",    "align 0",      "text 201 -8 t", "align 14",       "text 0 -141 v",
    };
    EXPECT_EQ(Axes(Record(w)), expected);
}

TEST(Paint, LabelsAreTheQuarterValuesInSixSignificantDigits) {
    struct TCase {
        double Min, Max;
        Lines Labels;
    };
    const TCase cases[] = {
        {-1, 1, {"-1", "-0.5", "0", "0.5", "1"}},
        {0, 4.0 / 3, {"0", "0.333333", "0.666667", "1", "1.33333"}},
        {2, 2, {"2", "2", "2", "2", "2"}},
        {0, 4e6, {"0", "1e+06", "2e+06", "3e+06", "4e+06"}},
    };
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    for (const TCase& c : cases) {
        Probe(w).View.XMin = c.Min;
        Probe(w).View.XMax = c.Max;
        w.UpdateScales(300, 200);
        Lines labels;
        std::string firstX;
        bool sameX = true;
        for (const auto& l : Only(Record(w), "text")) {
            // The x labels are the first five texts, written at y = Y0 + 8.
            if (labels.size() < 5) {
                const auto fields = l.substr(5);
                const auto x = fields.substr(0, fields.find(' '));
                sameX = sameX && (firstX.empty() || x == firstX);
                firstX = x;
                labels.push_back(fields.substr(fields.rfind(' ') + 1));
            }
        }
        EXPECT_EQ(labels, c.Labels);
        EXPECT_EQ(sameX, c.Min == c.Max);
    }
}

TEST(Paint, CurveFollowsTheSegmentRules) {
    struct TCase {
        const char* Name;
        std::vector<double> X, Y;
        bool Points;
        Lines Drawn;  // the curve's calls after its pen
    };
    const TCase cases[] = {
        {"n points inside: n - 1 segments",
         {0, 1, 2, 3},
         {0, 1, 2, 3},
         false,
         {"move 0 0", "line 50 -33", "line 100 -66", "line 150 -100"}},
        {"no value", {}, {}, false, {}},
        {"one value", {1}, {1}, false, {}},
        {"one value, points", {1}, {1}, true, {}},
        {"a pair with one end outside is left out whole",
         {0, 1, 6, 2, 3},
         {0, 0, 0, 0, 0},
         false,
         {"move 0 0", "line 50 0", "move 100 0", "line 150 0"}},
        {"points: at most n - 1 pixels, never the last",
         {0, 1, 2},
         {0, 1, 2},
         true,
         {"pixel 0 0", "pixel 50 -33"}},
        {"points: a value is drawn only when the next is inside",
         {0, 1, 6, 2},
         {0, 0, 0, 0},
         true,
         {"pixel 0 0"}},
        {"a shorter abscissa column stops the pairs",
         {0, 1},
         {0, 1, 2, 3},
         false,
         {"move 0 0", "line 50 -33"}},
        {"a missing ordinate breaks the line: no segment joins across it",
         {0, 1, 2, 3, 4},
         {0, 1, kNaN, 3, 4},
         false,
         {"move 0 0", "line 50 -33", "move 150 -100", "line 200 -133"}},
        {"a missing abscissa breaks it too",
         {0, 1, kNaN, 3, 4},
         {0, 1, 2, 3, 4},
         false,
         {"move 0 0", "line 50 -33", "move 150 -100", "line 200 -133"}},
        {"missing values at both ends and side by side",
         {0, 1, 2, 3, 4, 4},
         {kNaN, 1, kNaN, kNaN, 4, kNaN},
         false,
         {}},
        {"points: a pair with a missing end is not kept",
         {0, 1, 2, 3, 4},
         {0, kNaN, 2, 3, kNaN},
         true,
         {"pixel 100 -66"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGraphFixture f;
        TDdoubleColl x, y;
        for (double v : c.X)
            x.Add(v);
        for (double v : c.Y)
            y.Add(v);
        auto& w = f.Open(std::move(x), std::move(y), false, 300, 200);
        Probe(w).View.XMin = Probe(w).View.YMin = 0;
        Probe(w).View.XMax = Probe(w).View.YMax = 4;
        w.UpdateScales(300, 200);
        Probe(w).PointsMode = c.Points;
        const Lines all = Record(w);
        const auto pen = std::find(all.begin(), all.end(), "pen 0 1 16711680");
        ASSERT_NE(pen, all.end()) << "the curve's blue pen";
        Lines drawn;
        for (auto it = pen + 1; it != all.end(); ++it) {
            if (it->rfind("move", 0) == 0 || it->rfind("line", 0) == 0 ||
                it->rfind("pixel", 0) == 0) {
                drawn.push_back(*it);
            }
        }
        EXPECT_EQ(drawn, c.Drawn);
    }
}

TEST(Paint, ClipBoxDecidesWhichPairsAreDrawn) {
    TGraphFixture f;
    auto& w = f.Open(Column({0, 1, 2, 3, 4}), Column({1, 1, 1, 1, 1}), false, 300, 200);
    Probe(w).View.XMin = Probe(w).View.YMin = 0;
    Probe(w).View.XMax = Probe(w).View.YMax = 4;
    w.UpdateScales(300, 200);
    // The left half of the client area: x from -54 to 95 in logical units.
    const Lines lines = Only(Record(w, TRect{0, 0, 150, 200}), "line");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line 50 -33"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "line 100 -33"), lines.end());
}

TEST(Paint, PartialRepaintLeavesOutSegmentsCrossingItsEdge) {
    TGraphFixture f;
    auto& w = f.Open(Column({0, 4}), Column({0, 4}), false, 300, 200);
    Probe(w).View.XMin = Probe(w).View.YMin = 0;
    Probe(w).View.XMax = Probe(w).View.YMax = 4;
    w.UpdateScales(300, 200);
    w.Invalidate(true);
    w.UpdateWindow();
    // The diagonal from (54, 170) to (254, 37) crosses x = 150 near y = 106.
    const QPoint onCurve(100, 139);
    ASSERT_EQ(w.GetWindowImage().pixel(onCurve), qRgb(0, 0, 255));
    w.InvalidateRect({0, 0, 150, 200}, true);
    w.UpdateWindow();
    EXPECT_EQ(w.GetWindowImage().pixel(onCurve), qRgb(255, 255, 255));
    // Outside the repainted part the picture is untouched.
    EXPECT_EQ(w.GetWindowImage().pixel(200, 73), qRgb(0, 0, 255));
}

}  // namespace

namespace {

TEST(Paint, ExtremeRangesStillGiveFiniteScalesAndLabels) {
    TGraphFixture f;
    auto& w = f.Open(Column({-1.7e308, 1.7e308}), Column({5e-324, 1e-300}), false, 300, 200);
    EXPECT_GT(Probe(w).Scales.X, 0);
    EXPECT_TRUE(std::isfinite(Probe(w).Scales.X));
    const Lines texts = Only(Record(w), "text");
    ASSERT_GE(texts.size(), 5u);
    const Lines xLabels(texts.begin(), texts.begin() + 5);
    EXPECT_EQ(xLabels[0].substr(xLabels[0].rfind(' ') + 1), "-1.79769e+308");
    EXPECT_EQ(xLabels[2].substr(xLabels[2].rfind(' ') + 1), "0");
    EXPECT_EQ(xLabels[4].substr(xLabels[4].rfind(' ') + 1), "1.79769e+308");
    for (const auto& t : texts) {
        EXPECT_EQ(t.find("nan"), std::string::npos) << t;
    }
}

}  // namespace

namespace {

// A view two units wide over a time column that starts at `start`, 288 pixels wide so that every
// sample falls on a whole pixel (truncation toward zero then goes the same way on both sides of
// zero): the window's screen image and the axes' recorded lines, relative to the window origin.
struct TFarPicture {
    std::vector<QPoint> CurvePixels;
    Lines Axes;
};

TFarPicture PaintTwoUnitsFrom(double start) {
    TDdoubleColl t, v;
    for (int i = 0; i <= 32; ++i) {
        t.Add(start + i / 16.0);  // exact in binary at every start of the table
        v.Add((i * 7) % 4 + 0.5);
    }
    TGraphFixture f;
    auto& w = f.Open(std::move(t), std::move(v), false, 288, 200);
    Probe(w).View = {start, 0, start + 2, 4};
    w.UpdateScales(288, 200);
    w.Invalidate(true);
    w.UpdateWindow();
    TFarPicture picture;
    const QImage image = w.GetWindowImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(0, 0, 255)) {
                picture.CurvePixels.emplace_back(x, y);
            }
        }
    }
    TMetaFileDC dc(w.GetClientRect());
    TRect none;
    w.Paint(dc, true, none);
    TPoint origin;
    for (const TGdiRecord& r : dc.Records()) {
        if (auto* o = std::get_if<Gdi::SetWindowOrg>(&r)) {
            origin = o->Origin;
        } else if (auto* m = std::get_if<Gdi::MoveTo>(&r); m && picture.Axes.size() < 3) {
            picture.Axes.push_back(std::to_string(m->Point.x - origin.x) + " " +
                                   std::to_string(m->Point.y - origin.y));
        } else if (auto* l = std::get_if<Gdi::LineTo>(&r); l && picture.Axes.size() < 3) {
            picture.Axes.push_back(std::to_string(l->Point.x - origin.x) + " " +
                                   std::to_string(l->Point.y - origin.y));
        }
    }
    return picture;
}

// The window origin is the corner's coordinate less 18 % of the width (51.84 pixels here),
// truncated toward zero: at zero and on the negative side it goes up to 51 pixels, on the
// positive side down to 52. A view far on the positive side is therefore the view at zero one
// column to the right, as the same rule puts it when nothing is saturated.
TEST(Paint, ViewsFarFromZeroDrawAsTheSameViewAtZero) {
    const TFarPicture atZero = PaintTwoUnitsFrom(0);
    ASSERT_GT(atZero.CurvePixels.size(), 200u);
    // The axes' corner at 18 % and 85 % of the client area, their ends two thirds further.
    ASSERT_EQ(atZero.Axes, (Lines{"243 170", "51 170", "51 37"}));
    const Lines shiftedAxes = {"244 170", "52 170", "52 37"};
    std::vector<QPoint> shiftedCurve;
    for (const QPoint& p : atZero.CurvePixels) {
        shiftedCurve.emplace_back(p.x() + 1, p.y());
    }
    std::sort(shiftedCurve.begin(), shiftedCurve.end(), [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    for (const double start : {1e7, -1e7, 1e9, -1e9, 1e11}) {
        SCOPED_TRACE(start);
        const TFarPicture far = PaintTwoUnitsFrom(start);
        EXPECT_EQ(far.Axes, start > 0 ? shiftedAxes : atZero.Axes);
        const std::vector<QPoint>& curve = start > 0 ? shiftedCurve : atZero.CurvePixels;
        EXPECT_TRUE(far.CurvePixels == curve)
            << far.CurvePixels.size() << " curve pixels instead of " << curve.size();
    }
}

}  // namespace

namespace {

TEST(Paint, BoundsBeyondTheLargestDoubleLeaveOutTheirGraduations) {
    const double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        double Min, Max;
        Lines XLabels;  // the labels that remain, at either axis
    };
    const TCase cases[] = {
        {-inf, inf, {}},
        {0, inf, {"0"}},
        {inf, inf, {}},
        {-inf, 0, {}},
    };
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Min << " to " << c.Max);
        Probe(w).View.XMin = Probe(w).View.YMin = c.Min;
        Probe(w).View.XMax = Probe(w).View.YMax = c.Max;
        w.UpdateScales(300, 200);
        Lines labels;
        for (const auto& l : Only(Record(w), "text")) {
            labels.push_back(l.substr(l.rfind(' ') + 1));
        }
        Lines expected = c.XLabels;
        expected.insert(expected.end(), c.XLabels.begin(), c.XLabels.end());
        expected.insert(expected.end(), {"t", "v"});
        EXPECT_EQ(labels, expected);
    }
}

TEST(Paint, ANameIsElidedToThePlotsWidth) {
    const std::string longUtf8 = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) {
            s += "\xC3\xA9t\xC3\xA9 ";  // "été ", UTF-8
        }
        return s;
    }();
    struct TCase {
        const char* Name;
        std::string Column;
        std::string Drawn;  // empty: elided, checked by its width and its start
    };
    const TCase cases[] = {
        {"short", "temps", "temps"},
        {"short, Windows-1252, kept as its bytes", "temp\xE9rature", "temp\xE9rature"},
        // Far longer than any plot, past the characters ever measured; not megabytes, which the
        // MDI frame elides slowly in its own title.
        {"twenty kilobytes", std::string(20 << 10, 'x'), ""},
        {"long UTF-8", longUtf8, ""},
    };
    const QFontMetricsF metrics(QGuiApplication::font());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGraphFixture f;
        std::vector<TDdoubleColl> columns;
        columns.push_back(Column({1.5, 3.7}));
        auto* w = new TChildGraphWindow(*f.Client, DataFileOf({c.Column}, std::move(columns)), 0, 0,
                                        false);
        w->Create();
        TTestClient::SetClientSize(*w, 300, 200);
        EXPECT_EQ(Probe(*w).Caption, c.Column + " / " + c.Column)
            << "the whole name in the caption";
        for (int pass = 0; pass < 2; ++pass) {  // the second from what the first kept
            const Lines texts = Only(Record(*w), "text");
            ASSERT_GE(texts.size(), 2u);
            for (const std::string& line : {texts[texts.size() - 2], texts.back()}) {
                const std::string drawn = line.substr(line.find(' ', line.find(' ', 5) + 1) + 1);
                if (!c.Drawn.empty()) {
                    EXPECT_EQ(drawn, c.Drawn);
                    continue;
                }
                const QString shown = DecodeText(drawn);
                EXPECT_LE(metrics.horizontalAdvance(shown), 200.0);
                EXPECT_GT(shown.size(), 10);
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << drawn;
                EXPECT_TRUE(DecodeText(c.Column).startsWith(shown.chopped(1)));
            }
        }
    }
}

}  // namespace

namespace {

// ---- Sorted abscissae: the summary's short path lights what drawing every pair lights.

struct TSortedCase {
    const char* Name;
    std::size_t Count;
    std::function<double(std::size_t)> X;
    std::function<double(std::size_t)> Y;
    int Width;
    int Height;
    TLogicalMapping Mapping;
    TPoint Origin;
    TRect Repaint;       // client pixels; empty: the whole picture
    TLogAxes Log = {};   // the mapping takes the logarithms of these axes' values first
    double XOffset = 0;  // the curve's abscissas shifted by it, before any logarithm
};

// A random walk of unit steps, the same for every call with one seed.
std::function<double(std::size_t)> RandomWalk(unsigned seed, std::size_t count, double step) {
    auto values = std::make_shared<std::vector<double>>();
    std::mt19937 random(seed);
    std::normal_distribution<double> delta(0, step);
    double y = 0;
    for (std::size_t i = 0; i < count; ++i) {
        values->push_back(y += delta(random));
    }
    return [values](std::size_t i) { return (*values)[i]; };
}

std::function<double(std::size_t)> Noise(unsigned seed, std::size_t count, double low,
                                         double high) {
    auto values = std::make_shared<std::vector<double>>();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(low, high);
    for (std::size_t i = 0; i < count; ++i) {
        values->push_back(value(random));
    }
    return [values](std::size_t i) { return (*values)[i]; };
}

// `values` with NaN where `missing` holds.
std::function<double(std::size_t)> Holed(std::function<double(std::size_t)> values,
                                         std::function<bool(std::size_t)> missing) {
    return [values, missing](std::size_t i) { return missing(i) ? kNaN : values(i); };
}

std::vector<TSortedCase> SortedCases() {
    const auto index = [](std::size_t i) { return double(i); };
    return {
        {"random walk, many points per column",
         100000,
         index,
         RandomWalk(1, 100000, 1),
         800,
         600,
         {0.008, -0.9, 0, -300},
         {},
         {}},
        {"constant runs",
         100000,
         index,
         [](std::size_t i) { return double((i / 5000) % 7) * 40 + (i / 20000 == 2 ? 0.5 : 0); },
         400,
         300,
         {0.004, 1, 0, 0},
         {},
         {}},
        {"spikes of one sample",
         60000,
         index,
         [](std::size_t i) {
             return i % 997 == 0 ? 250.0 : i % 1999 == 0 ? -5000.0 : std::fmod(i * 0.01, 3);
         },
         300,
         300,
         {0.005, -1, 0, -20},
         {0, -280},
         {}},
        {"extremes",
         50001,
         [](std::size_t i) { return i == 0       ? -1e300
                                    : i == 50000 ? 1e300
                                                 : double(i); },
         [](std::size_t i) {
             return i % 501 == 0 ? (i % 2 ? 1e300 : -1e300) : std::sin(i * 1e-3) * 90;
         },
         500,
         200,
         {0.01, 1, 0, -100},
         {},
         {}},
        {"columns of one pixel",
         2000,
         index,
         Noise(2, 2000, 0, 200),
         2000,
         200,
         {1, 1, 0, 0},
         {},
         {}},
        {"three columns of many points",
         300000,
         [](std::size_t i) { return double(i) * 1e-5; },
         RandomWalk(3, 300000, 0.3),
         3,
         400,
         {1, 1, 0, -200},
         {},
         {}},
        {"repeated abscissae across column edges",
         30000,
         [](std::size_t i) { return double(i / 3); },
         Noise(4, 30000, -50, 50),
         600,
         120,
         {0.06, 1, 0, -60},
         {},
         {}},
        {"zoomed",
         200000,
         [](std::size_t i) { return double(i) * 1e-4; },
         RandomWalk(5, 200000, 0.5),
         640,
         480,
         {40, -2, 200, -240},
         {},
         {}},
        {"partial repaint",
         100000,
         index,
         [walk = RandomWalk(6, 100000, 0.2)](std::size_t i) {
             return 250 * std::sin(double(i) * 1e-4) + walk(i);
         },
         800,
         600,
         {0.008, -0.9, 0, -300},
         {},
         {100, 50, 300, 250}},
        {"window one pixel wide",
         5000,
         index,
         RandomWalk(7, 5000, 1),
         1,
         100,
         {1e-4, 1, 0, -50},
         {},
         {}},
        {"window 4000 pixels wide",
         200000,
         index,
         RandomWalk(8, 200000, 2),
         4000,
         60,
         {0.02, 0.05, 0, -30},
         {},
         {}},
        {"window origin far away",
         50000,
         index,
         Noise(9, 50000, 1e6, 1e6 + 100),
         500,
         100,
         {0.01, 1, 70000, 1000000},
         {-70000, 0},
         {}},
        // Missing values: at stretch and block edges, alone and in runs, a whole block of
        // them, and columns with none between columns with some.
        {"missing values at stretch and block edges, many points per column",
         100000,
         index,
         Holed(RandomWalk(10, 100000, 1),
               [](std::size_t i) {
                   return i % 128 == 0 || i % 1024 == 1023 || (i >= 5120 && i < 6144) ||
                          (i > 40000 && i < 40300 && i % 7 != 0);
               }),
         800,
         600,
         {0.008, -0.9, 0, -300},
         {},
         {}},
        {"missing values, few points per column",
         20000,
         index,
         Holed(Noise(11, 20000, -50, 50),
               [](std::size_t i) { return i % 1024 == 0 || i % 997 == 5 || i / 128 == 40; }),
         640,
         120,
         {0.05, 1, 0, -60},
         {},
         {}},
        {"missing values in a partial repaint",
         100000,
         index,
         Holed([walk = RandomWalk(12, 100000, 0.2)](
                   std::size_t i) { return 250 * std::sin(double(i) * 1e-4) + walk(i); },
               [](std::size_t i) { return i % 3000 < 2 || i % 1024 == 1; }),
         800,
         600,
         {0.008, -0.9, 0, -300},
         {},
         {100, 50, 300, 250}},
        // Logarithmic axes: the mapping stays monotone on positive values, and those at or
        // below zero break the curve.
        {"logarithmic ordinate, many points per column",
         100000,
         index,
         [walk = RandomWalk(14, 100000, 1)](std::size_t i) { return std::pow(10, walk(i) / 100); },
         800,
         600,
         {0.008, -80, 0, 0},
         {0, -300},
         {},
         {false, true}},
        {"logarithmic ordinate through zero and below it, at block edges",
         100000,
         index,
         [walk = RandomWalk(15, 100000, 1)](std::size_t i) {
             return i % 1024 == 0 || i % 1024 == 1023 ? 0.0 : i % 997 == 3 ? -1.0 : walk(i);
         },
         800,
         600,
         {0.008, -100, 0, 0},
         {0, -400},
         {},
         {false, true}},
        {"logarithmic ordinate near the smallest doubles, where zero's row lies in the clip",
         100000,
         index,
         [](std::size_t i) {
             return i % 1024 == 512 || i % 5000 == 17
                        ? 0.0
                        : std::pow(10, -310 + 9 * std::sin(i / 900.0));
         },
         400,
         400,
         {0.004, -10, 0, 0},
         {0, 2900},
         {},
         {false, true}},
        {"logarithmic abscissa, the first samples at and below zero",
         50000,
         [](std::size_t i) { return double(i) - 300; },
         Noise(16, 50000, 0, 200),
         800,
         250,
         {150, 1, 0, 0},
         {},
         {},
         {true, false}},
        {"logarithmic abscissa shifted, one sample shifted to zero exactly",
         50000,
         index,
         Noise(17, 50000, 0, 200),
         800,
         250,
         {150, 1, 0, 0},
         {},
         {},
         {true, false},
         -300},
        {"both logarithmic, with missing values",
         300000,
         [](std::size_t i) { return 1 + double(i) * 0.01; },
         Holed([](std::size_t i) { return std::pow(10, 2 * std::sin(double(i) / 5000)); },
               [](std::size_t i) { return i % 4096 == 7; }),
         700,
         500,
         {200, -100, 0, 0},
         {0, -250},
         {},
         {true, true}},
        {"more missing than present",
         60000,
         index,
         Holed(RandomWalk(13, 60000, 1), [](std::size_t i) { return i % 10 < 6 || i % 97 == 0; }),
         300,
         300,
         {0.005, -1, 0, -20},
         {0, -280},
         {}},
    };
}

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The curve as the screen draws it: `draw` on a window image, over the repainted part.
QImage Drawn(const TSortedCase& c, const std::function<void(TDC&)>& draw) {
    QImage image = Blank(c.Width, c.Height);
    QPainter painter(&image);
    TPainterDC dc(painter, c.Repaint.IsEmpty() ? TRect{0, 0, c.Width, c.Height} : c.Repaint);
    dc.SetWindowOrg(c.Origin);
    dc.SelectObject(TPen(TColor(0, 0, 255)));
    draw(dc);
    return image;
}

std::vector<TGdiRecord> Recorded(const TSortedCase& c, const std::function<void(TDC&)>& draw) {
    TMetaFileDC dc(c.Repaint.IsEmpty() ? TRect{0, 0, c.Width, c.Height} : c.Repaint);
    dc.SetWindowOrg(c.Origin);
    dc.SelectObject(TPen(TColor(0, 0, 255)));
    draw(dc);
    return dc.Records();
}

// The case's curve through the summary's short path, in pixels against the rule itself and in
// joined lines against the walk through every pair; its picture, for more checks.
QImage ExpectLikeEveryPair(const TSortedCase& c) {
    TDdoubleColl x, y;
    for (std::size_t i = 0; i < c.Count; ++i) {
        x.Add(c.X(i));
        y.Add(c.Y(i));
    }
    EXPECT_TRUE(x.IsNonDecreasing());
    TPictureMapping mapping(c.Mapping, c.Log);
    mapping.XOffset = c.XOffset;
    const auto summary = [&](TDC& dc) { DrawClippedCurve(dc, dc.GetClipBox(), x, y, mapping); };
    // The rule itself: each pair whose ends both have a place and lie in the clip box, a
    // line of its own.
    const auto placed = [&](std::size_t i) {
        return mapping.PlacedX(x[i]) && mapping.PlacedY(y[i]);
    };
    const auto everyPair = [&](TDC& dc) {
        const TRect clip = dc.GetClipBox();
        for (std::size_t i = 0; i + 1 < c.Count; ++i) {
            const TPoint a = mapping.ToLogical(x[i], y[i]);
            const TPoint b = mapping.ToLogical(x[i + 1], y[i + 1]);
            if (placed(i) && placed(i + 1) && clip.Contains(a) && clip.Contains(b)) {
                dc.MoveTo(a);
                dc.LineTo(b);
            }
        }
    };
    const QImage image = Drawn(c, summary);
    EXPECT_EQ(image, Drawn(c, everyPair));
    EXPECT_NE(image, Blank(c.Width, c.Height)) << "the case draws something";
    const auto walked = [&](TDC& dc) {
        DrawClippedPairs(dc, dc.GetClipBox(), x.Values(), y.Values(), mapping);
    };
    EXPECT_TRUE(Recorded(c, summary) == Recorded(c, walked)) << "the same joined lines";
    return image;
}

TEST(Paint, SortedCurvesLightWhatEveryPairLights) {
    for (const TSortedCase& c : SortedCases()) {
        SCOPED_TRACE(c.Name);
        ExpectLikeEveryPair(c);
    }
}

// ---- Zooms whose edges cut a noisy signal of many points per column: the parts of a column
// wholly inside or outside the clip box come from the summary, the rest is walked.

// Noise eased between values drawn every `period` samples, as a signal sampled fast gives it:
// each stretch of it lies in a narrow band, which the edges cut now and then.
std::function<double(std::size_t)> Smooth(unsigned seed, std::size_t count, std::size_t period,
                                          double amplitude) {
    auto knots = std::make_shared<std::vector<double>>();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-amplitude, amplitude);
    for (std::size_t k = 0; k <= count / period + 1; ++k) {
        knots->push_back(value(random));
    }
    return [knots, period](std::size_t i) {
        const std::size_t k = i / period;
        const double f = double(i % period) / double(period);
        return (*knots)[k] + ((*knots)[k + 1] - (*knots)[k]) * f * f * (3 - 2 * f);
    };
}

std::function<double(std::size_t)> Sum(std::function<double(std::size_t)> a,
                                       std::function<double(std::size_t)> b) {
    return [a, b](std::size_t i) { return a(i) + b(i); };
}

std::vector<TSortedCase> EdgeCutCases() {
    const auto index = [](std::size_t i) { return double(i); };
    constexpr std::size_t count = 400'000;
    // About 2,000 points per column; rows 75 - y, from -25 to 175 on a clip box of 150 rows.
    const TLogicalMapping band = {1.0 / 1999, -1, 0, -75};
    return {
        {"smooth noise cut by both edges",
         count,
         index,
         Smooth(20, count, 3000, 100),
         200,
         150,
         band,
         {},
         {}},
        {"white noise on top of it, a swarm of short lines at each crossing",
         count,
         index,
         Sum(Smooth(21, count, 3000, 100), Noise(22, count, -3, 3)),
         200,
         150,
         band,
         {},
         {}},
        {"noise rounded to whole rows, the last row of a part among its extremes",
         count,
         index,
         [noise = Sum(Smooth(23, count, 2000, 100), Noise(24, count, -2, 2))](std::size_t i) {
             return std::round(noise(i));
         },
         200,
         150,
         band,
         {},
         {}},
        // Rows trunc(y) on a clip box of rows 0 to 99: stretches all on the first or the last
        // row inside, all on the row beyond either edge, over both, or across one, in a
        // scattered order, each column holding some of each.
        {"stretches exactly on the edges",
         128 * 7 * 40,
         index,
         [](std::size_t i) {
             const std::size_t stretch = i / 128;
             const double odd = double(i % 2);
             switch ((stretch * 5 + stretch / 7) % 7) {
                 case 0:
                     return -0.9 + 1.4 * odd;  // row 0
                 case 1:
                     return 99.0 + 0.9 * odd;  // row 99
                 case 2:
                     return 100.0 + 0.5 * odd;
                 case 3:
                     return -1.0 - 0.5 * odd;
                 case 4:
                     return 99.0 * odd;
                 case 5:
                     return -1.0 + odd;
                 default:
                     return 99.0 + odd;
             }
         },
         64,
         100,
         {1.0 / 500, 1, 0, 0},
         {},
         {}},
        {"ramps across both edges, with plateaus",
         count,
         index,
         [](std::size_t i) {
             const double phase = double(i % 6000) / 3000;
             return std::round((phase < 1 ? phase : 2 - phase) * 2000) / 10 - 100;
         },
         200,
         150,
         band,
         {},
         {}},
        {"missing values: alone, at block edges, a whole block, among the cut stretches",
         count,
         index,
         Holed(Sum(Smooth(25, count, 3000, 100), Noise(26, count, -1, 1)),
               [](std::size_t i) {
                   return i % 5003 == 17 || (i % 1024 == 1023 && i < 100'000) || i / 1024 == 200 ||
                          (i > 300'000 && i % 97 == 0);
               }),
         200,
         150,
         band,
         {},
         {}},
        {"partial repaint",
         count,
         index,
         Smooth(27, count, 3000, 100),
         200,
         150,
         band,
         {},
         {40, 30, 150, 110}},
        {"logarithmic ordinate, with values at and below zero",
         count,
         index,
         [noise = Smooth(28, count, 3000, 5)](std::size_t i) {
             return i % 3001 == 0                     ? 0.0
                    : i % 7919 == 5 || i / 128 == 900 ? -1.0
                                                      : std::pow(10, noise(i));
         },
         200,
         150,
         {1.0 / 1999, -20, 0, -75},
         {},
         {},
         {false, true}},
        {"logarithmic ordinate, the row of zero inside the clip box",
         count,
         index,
         [noise = Smooth(29, count, 3000, 310)](std::size_t i) {
             return i % 4001 == 0 ? 0.0 : std::pow(10, noise(i) - 10);
         },
         200,
         200,
         {1.0 / 1999, 0.4, 0, -135},
         {},
         {},
         {false, true}},
    };
}

TEST(Paint, ZoomsCuttingNoisySignalsLightWhatEveryPairLights) {
    for (const TSortedCase& c : EdgeCutCases()) {
        SCOPED_TRACE(c.Name);
        const QImage image = ExpectLikeEveryPair(c);
        // The curve reaches an edge of the clip box, or the zoom would cut nothing.
        const TRect clip = c.Repaint.IsEmpty() ? TRect{0, 0, c.Width, c.Height} : c.Repaint;
        const auto lit = [&](int row) {
            for (int x = clip.left; x < clip.right; ++x) {
                if (image.pixel(x, row) != qRgb(255, 255, 255)) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(lit(clip.top) || lit(clip.bottom - 1));
    }
}

}  // namespace
