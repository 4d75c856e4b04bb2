// The picture's options beside the plain picture: the grid under the curves, the measurement
// cursors over them, the legend at the upper right of the plot. Checked on the recording (where
// each call lands) and on pixels (what covers what).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "RecordScript.h"
#include "framework/MetaFile.h"
#include "framework/PainterDc.h"
#include "graph/GraphPicture.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int Width = 300, Height = 200;
// The view 0..4 on both axes in 300 x 200: the plot's lower left corner at client pixel
// (54, 170), 50 pixels per unit across and 33.3 up; logical coordinates start at that corner.
const TView Square{0, 0, 4, 4};
constexpr int Left = 54, Bottom = 170;

const TColor Blue(0, 0, 255);
const std::string GreyPen = "pen 0 1 " + std::to_string(TColor(192, 192, 192).ColorRef());
const std::string DashPen = "pen 1 1 0";
const std::string DefaultPen = "pen 0 1 0";

// A graph of the named columns: curve i is column Curves[i].second against Curves[i].first, in
// pen Pens[i].
TGraph GraphOf(std::vector<std::string> names, std::vector<TDdoubleColl> columns,
               std::vector<std::pair<std::size_t, std::size_t>> pairs, std::vector<TColor> pens) {
    const auto file = DataFileOf(std::move(names), std::move(columns));
    TGraph graph{file->ColumnName(pairs.front().first), file->ColumnName(pairs.front().second), {}};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        graph.Curves.push_back({file, pairs[i].first, pairs[i].second, TPen(pens[i])});
    }
    return graph;
}

// The one-curve graph of v = t, 0 to 4.
TGraph Diagonal() {
    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({0, 1, 2, 3, 4}));
    columns.push_back(Column({0, 1, 2, 3, 4}));
    return GraphOf({"t", "v"}, std::move(columns), {{0, 1}}, {Blue});
}

Lines Record(const TGraph& graph, const TGraphOptions& options, const TView& view = Square,
             int height = Height) {
    TMetaFileDC dc(TRect{0, 0, Width, height});
    DrawGraph(dc, TPlotMapping(view, Width, height), graph, options);
    return Script(dc.Records());
}

QImage Pixels(const TGraph& graph, const TGraphOptions& options) {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterDC dc(painter, TRect{0, 0, Width, Height});
    DrawGraph(dc, TPlotMapping(Square, Width, Height), graph, options);
    return image;
}

// The lines of `all` from the first `first` on, up to the next pen.
Lines Under(const Lines& all, const std::string& first) {
    Lines lines;
    auto it = std::find(all.begin(), all.end(), first);
    if (it == all.end()) {
        return lines;
    }
    for (++it; it != all.end() && it->rfind("pen ", 0) != 0; ++it) {
        lines.push_back(*it);
    }
    return lines;
}

// Whether the calls of `plain` are all in `drawn`, in their order.
bool Within(const Lines& plain, const Lines& drawn) {
    auto at = drawn.begin();
    for (const auto& line : plain) {
        at = std::find(at, drawn.end(), line);
        if (at == drawn.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

// An option only adds to the plain picture: its calls are all there, in their order.
TEST(PictureOptions, EachOptionOnlyAddsToThePlainPicture) {
    const TGraph graph = Diagonal();
    const Lines plain = Record(graph, {});
    TGraphOptions grid, cursors, legend;
    grid.Grid = true;
    cursors.Cursors = {1.0, 3.0};
    legend.Legend = true;
    for (const TGraphOptions& options : {grid, cursors, legend}) {
        const Lines drawn = Record(graph, options);
        EXPECT_TRUE(Within(plain, drawn));
        EXPECT_GT(drawn.size(), plain.size());
    }
}

TEST(PictureOptions, TheGridCrossesThePlotAtTheGraduationsBeforeTheCurves) {
    TGraphOptions options;
    options.Grid = true;
    const Lines drawn = Record(Diagonal(), options);
    // Up from one pixel above the x axis to the top row, right from one pixel beside the y axis
    // to the last column: the axes keep their own pixels.
    const Lines expected = {
        "move 50 -1",  "line 50 -134",  "move 100 -1", "line 100 -134",
        "move 150 -1", "line 150 -134", "move 200 -1", "line 200 -134",
        "move 1 -33",  "line 201 -33",  "move 1 -66",  "line 201 -66",
        "move 1 -100", "line 201 -100", "move 1 -133", "line 201 -133",
    };
    EXPECT_EQ(Under(drawn, GreyPen), expected);
    const auto grid = std::find(drawn.begin(), drawn.end(), GreyPen);
    const auto curve =
        std::find(drawn.begin(), drawn.end(), "pen 0 1 " + std::to_string(Blue.ColorRef()));
    EXPECT_LT(grid, curve) << "the grid is drawn first, under the curves";
}

TEST(PictureOptions, TheGridLiesUnderTheCurvesAndLeavesTheAxesAlone) {
    TGraphOptions options;
    options.Grid = true;
    const QImage plain = Pixels(Diagonal(), {});
    const QImage grid = Pixels(Diagonal(), options);
    // The curve v = t crosses the vertical line at t = 2 at (54 + 100, 170 - 66): blue there.
    EXPECT_EQ(grid.pixelColor(Left + 100, Bottom - 66), plain.pixelColor(Left + 100, Bottom - 66));
    EXPECT_EQ(plain.pixelColor(Left + 100, Bottom - 66).blue(), 255);
    // Elsewhere on that line, light grey.
    EXPECT_EQ(grid.pixelColor(Left + 100, Bottom - 20), QColor(192, 192, 192));
    EXPECT_EQ(grid.pixelColor(Left + 30, Bottom - 100), QColor(192, 192, 192));
    // The axes and the labels are as in the plain picture.
    for (int x = 0; x < Width; ++x) {
        for (int y : {Bottom, Bottom + 1, Bottom + 10}) {
            ASSERT_EQ(grid.pixel(x, y), plain.pixel(x, y)) << x << ", " << y;
        }
    }
    for (int y = 0; y < Height; ++y) {
        for (int x : {0, Left - 10, Left}) {
            ASSERT_EQ(grid.pixel(x, y), plain.pixel(x, y)) << x << ", " << y;
        }
    }
}

TEST(PictureOptions, CursorsAreDashedLinesOverThePlotNamedAboveIt) {
    struct TCase {
        const char* What;
        TCursors Cursors;
        Lines Drawn;  // after the curve
    };
    const TCase cases[] = {
        {"A alone",
         {1.0, {}},
         {DashPen, "move 50 -1", "line 50 -134", DefaultPen, "align 14", "text 50 -134 A"}},
        {"A and B",
         {0.5, 4.0},
         {DashPen, "move 25 -1", "line 25 -134", DefaultPen, "align 14", "text 25 -134 A", DashPen,
          "move 200 -1", "line 200 -134", DefaultPen, "align 14", "text 200 -134 B"}},
        {"outside the view: not drawn", {-1.0, 4.5}, {}},
    };
    const std::string curvePen = "pen 0 1 " + std::to_string(Blue.ColorRef());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TGraphOptions options;
        options.Cursors = c.Cursors;
        const Lines drawn = Record(Diagonal(), options);
        // After the curve's calls and its pen restored: the cursors, last of all.
        auto curve = std::find(drawn.begin(), drawn.end(), curvePen);
        ASSERT_NE(curve, drawn.end());
        const auto restored = std::find(curve, drawn.end(), DefaultPen);
        ASSERT_NE(restored, drawn.end());
        EXPECT_EQ(Lines(restored + 1, drawn.end()), c.Drawn);
    }
}

TEST(PictureOptions, ACursorsDashesCoverThePlotsHeightAndNothingElse) {
    TGraphOptions options;
    options.Cursors = {3.0, {}};
    const QImage image = Pixels(Diagonal(), options);
    const QImage plain = Pixels(Diagonal(), {});
    const int x = Left + 150;
    int on = 0, off = 0;
    for (int y = Bottom - 133; y < Bottom; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (y == Bottom - 100) {
            continue;  // where the curve crosses
        }
        (c == QColor(Qt::black) ? on : off) += 1;
    }
    // Dashes of 18 pixels with gaps of 6 over 133 rows.
    EXPECT_GT(on, 90);
    EXPECT_GT(off, 20);
    EXPECT_EQ(image.pixel(x, Bottom), plain.pixel(x, Bottom)) << "the x axis keeps its pixel";
    for (int y = Bottom + 1; y < Height; ++y) {
        EXPECT_EQ(image.pixel(x, y), plain.pixel(x, y)) << "nothing below the axis, row " << y;
    }
}

// The names' box: at the upper right inside the plot, a row per curve in curve order, each a
// stretch of the curve's pen then its name, all inside the box.
struct TLegend {
    TRect Box;  // in logical coordinates
    // The pen of the stretch before each name (none: empty), and the name.
    std::vector<std::pair<std::string, std::string>> Rows;
};

TLegend LegendOf(const Lines& drawn, std::size_t plainSize) {
    // The legend is last: its outline, then pens, stretches and names.
    TLegend legend;
    const Lines calls(drawn.begin() + static_cast<std::ptrdiff_t>(plainSize), drawn.end());
    std::vector<TPoint> outline;
    std::string pen, stretch;
    for (const std::string& line : calls) {
        int x = 0, y = 0;
        if (outline.size() < 5 && (std::sscanf(line.c_str(), "move %d %d", &x, &y) == 2 ||
                                   std::sscanf(line.c_str(), "line %d %d", &x, &y) == 2)) {
            outline.push_back({x, y});
        } else if (line.rfind("pen ", 0) == 0) {
            pen = line;
        } else if (line.rfind("line ", 0) == 0) {
            stretch = pen;
        } else if (line.rfind("text ", 0) == 0) {
            char text[256] = {};
            std::sscanf(line.c_str(), "text %d %d %255[^\n]", &x, &y, text);
            legend.Rows.push_back({stretch, text});
            stretch.clear();
            EXPECT_TRUE(x > legend.Box.left && x < legend.Box.right && y > legend.Box.top &&
                        y < legend.Box.bottom)
                << line;
        }
        if (outline.size() == 5 && legend.Box.IsEmpty()) {
            EXPECT_EQ(outline.front(), outline.back()) << "a closed outline";
            legend.Box = {outline[0].x, outline[0].y, outline[2].x, outline[2].y};
        }
    }
    return legend;
}

TEST(PictureOptions, TheLegendNamesEachCurveInItsPenAtTheUpperRightOfThePlot) {
    const TColor red(255, 0, 0), green(0, 255, 0);
    const auto columns = [] {
        std::vector<TDdoubleColl> c;
        c.push_back(Column({0, 4}));
        c.push_back(Column({1, 2}));
        c.push_back(Column({3, 1}));
        c.push_back(Column({2, 2}));
        return c;
    };
    struct TCase {
        const char* What;
        TGraph Graph;
        std::vector<std::pair<std::string, std::string>> Rows;
    };
    const auto pen = [](TColor c) { return "pen 0 1 " + std::to_string(c.ColorRef()); };
    const std::vector<TCase> cases = {
        {"one curve: its one name", Diagonal(), {{pen(Blue), "v"}}},
        {"curves against time: their names",
         GraphOf({"t", "a", "b", "c"}, columns(), {{0, 1}, {0, 2}, {0, 3}}, {Blue, red, green}),
         {{pen(Blue), "a"}, {pen(red), "b"}, {pen(green), "c"}}},
        {"phase curves: each ordinate against its abscissa",
         GraphOf({"t", "x", "y", "z"}, columns(), {{1, 2}, {3, 0}}, {Blue, red}),
         {{pen(Blue), "y / x"}, {pen(red), "t / z"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TGraphOptions options;
        options.Legend = true;
        const TLegend legend = LegendOf(Record(c.Graph, options), Record(c.Graph, {}).size());
        EXPECT_EQ(legend.Rows, c.Rows);
        // Six pixels in from the plot's upper right corner (200, -133).
        EXPECT_EQ(legend.Box.right, 194);
        EXPECT_EQ(legend.Box.top, -127);
        EXPECT_GT(legend.Box.left, 0);
        EXPECT_LT(legend.Box.bottom, 0);
    }
}

TEST(PictureOptions, ALegendTallerThanThePlotEndsWithAnEllipsis) {
    std::vector<std::string> names{"t"};
    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({0, 4}));
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<TColor> pens;
    for (std::size_t i = 1; i <= 40; ++i) {
        names.emplace_back("c");
        names.back() += std::to_string(i);
        columns.push_back(Column({1, 2}));
        pairs.push_back({0, i});
        pens.push_back(TColor(0, 0, int(i)));
    }
    const TGraph graph = GraphOf(names, std::move(columns), pairs, pens);
    TGraphOptions options;
    options.Legend = true;
    const TLegend legend = LegendOf(Record(graph, options), Record(graph, {}).size());
    ASSERT_GE(legend.Rows.size(), 2u);
    ASSERT_LT(legend.Rows.size(), 40u);
    EXPECT_EQ(legend.Rows.back(), (std::pair<std::string, std::string>{"", "\u2026"}));
    for (std::size_t i = 0; i + 1 < legend.Rows.size(); ++i) {
        EXPECT_EQ(legend.Rows[i].second, names[i + 1]);
    }
    EXPECT_LE(legend.Box.bottom, -6) << "within the plot, the x axis at 0";

    // A plot too low for a single row has no legend.
    const Lines low = Record(graph, options, Square, 40);
    EXPECT_EQ(low, Record(graph, {}, Square, 40));
}

TEST(PictureOptions, TheLegendDrawsOverTheCurves) {
    // A curve along the row of the box's top edge, six pixels below the plot's top.
    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({0, 4}));
    columns.push_back(Column({3.82, 3.82}));
    const TGraph graph = GraphOf({"t", "v"}, std::move(columns), {{0, 1}}, {Blue});
    TGraphOptions options;
    options.Legend = true;
    const TPoint edge{Left + 190, Bottom - 127};
    ASSERT_EQ(Pixels(graph, {}).pixelColor(edge.x, edge.y), QColor(Qt::blue));
    EXPECT_EQ(Pixels(graph, options).pixelColor(edge.x, edge.y), QColor(Qt::black));
}

}  // namespace
