// Several columns against time: curve order and pens, extents, labels, clipping, scroll bars.
#include <gtest/gtest.h>

#include "MultiTestSupport.h"
#include "framework/Controls.h"

namespace {

// Column 0 is time; the others are curves.
struct TTimeFixture : TMultiFixture {
    TTimeFixture() {
        Add("t", Column({0, 1, 2, 3}));
        Add("a", Column({0, 1, 2, 3}));
        Add("b", Column({3, 2, 1, 0}));
        Add("c", Column({1, 1, 2, 2}));
    }
};

TEST(MultiGraph, CurvesAreDrawnInListOrderEachInItsOwnPen) {
    TTimeFixture f;
    auto& w = f.OpenMulti({3, 1, 2});
    const auto curves = DrawnCurves(RecordPaint(w));
    ASSERT_EQ(curves.size(), 3u);
    const int order[] = {3, 1, 2};
    for (std::size_t i = 0; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i].Pen.Color, CurvePalette[i]) << "curve " << i;
        EXPECT_EQ(curves[i].Pen.Width, 1);
        EXPECT_EQ(curves[i].Pen.Style, PS_SOLID);
        EXPECT_EQ(curves[i].Segments, Polyline(w, f[0], f[order[i]])) << "curve " << i;
    }
}

TEST(MultiGraph, PaletteGivesSixteenColoursThenBlack) {
    const TColor expected[16] = {
        {0, 0, 0},       {255, 0, 0},   {0, 255, 0},   {48, 48, 48},
        {0, 0, 255},     {0, 255, 255}, {255, 255, 0}, {112, 112, 112},
        {255, 0, 255},   {0, 128, 128}, {255, 128, 0}, {176, 176, 176},
        {192, 192, 192}, {0, 128, 255}, {128, 128, 0}, {240, 240, 240},
    };
    TTimeFixture f;
    auto& w = f.OpenMulti(std::vector<int>(18, 1));
    ASSERT_EQ(Probe(w).CurveCount, 18);
    ASSERT_EQ(Probe(w).Pens.size(), 18u);
    const auto curves = DrawnCurves(RecordPaint(w));
    ASSERT_EQ(curves.size(), 18u);
    for (int i = 0; i < 18; ++i) {
        const TLogPen pen{PS_SOLID, 1, expected[i < 16 ? i : 0]};
        EXPECT_EQ(Probe(w).Pens[static_cast<std::size_t>(i)].GetObject(), pen) << "curve " << i;
        EXPECT_EQ(curves[static_cast<std::size_t>(i)].Pen, pen) << "curve " << i;
    }
}

TEST(MultiGraph, SameColumnTwiceGivesTwoCurvesOfTheSameData) {
    TTimeFixture f;
    auto& w = f.OpenMulti({2, 2});
    const auto curves = DrawnCurves(RecordPaint(w));
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].Segments, curves[1].Segments);
    EXPECT_EQ(curves[0].Segments.size(), 3u);
    EXPECT_NE(curves[0].Pen.Color, curves[1].Pen.Color);
    EXPECT_EQ(Probe(w).YName, "b, b");
}

TEST(MultiGraph, TimeColumnAsACurveIsTheLineYEqualsT) {
    TMultiFixture f;
    f.Add("t", Column({-2, 0, 1.5, 7}));
    auto& w = f.OpenMulti({0});
    const auto curves = DrawnCurves(RecordPaint(w));
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<std::pair<TPoint, TPoint>> diagonal{{At(w, -2, -2), At(w, 0, 0)},
                                                          {At(w, 0, 0), At(w, 1.5, 1.5)},
                                                          {At(w, 1.5, 1.5), At(w, 7, 7)}};
    EXPECT_EQ(curves[0].Segments, diagonal);
}

TEST(MultiGraph, CurvesOfOneValueOrNoneDrawNothingAndNeverReadPastTheirEnd) {
    TMultiFixture f;
    f.Add("t", Column({0, 1, 2, 3}));
    f.Add("one", Column({5}));
    f.Add("none", Column({}));
    f.Add("short", Column({1, 2, 3}));
    auto& w = f.OpenMulti({1, 2, 3});
    const auto curves = DrawnCurves(RecordPaint(w));
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_TRUE(curves[0].Segments.empty());
    EXPECT_TRUE(curves[1].Segments.empty());
    EXPECT_EQ(curves[2].Segments, Polyline(w, f[0], f[3]));
    EXPECT_EQ(curves[2].Segments.size(), 2u);
}

struct TExtentsCase {
    const char* Name;
    std::vector<double> Time;
    std::vector<std::vector<double>> Curves;
    TView Full;

    friend void PrintTo(const TExtentsCase& c, std::ostream* os) { *os << c.Name; }
};

class MultiGraphExtents : public testing::TestWithParam<TExtentsCase> {};

TEST_P(MultiGraphExtents, XFromTimeAloneYOverEveryCurve) {
    const TExtentsCase& c = GetParam();
    const auto column = [](const std::vector<double>& values) {
        TDdoubleColl c;
        for (double v : values) {
            c.Add(v);
        }
        return c;
    };
    TMultiFixture f;
    f.Add("t", column(c.Time));
    std::vector<int> curves;
    for (const auto& values : c.Curves) {
        curves.push_back(f.Add("y", column(values)));
    }
    auto& w = f.OpenMulti(curves);
    EXPECT_EQ(Probe(w).FullView, c.Full);
    EXPECT_EQ(Probe(w).PrevView, c.Full);
}

INSTANTIATE_TEST_SUITE_P(
    MultiGraph, MultiGraphExtents,
    testing::Values(
        // Curve values never widen the time range; a small curve shares the large one's axis.
        TExtentsCase{"SmallNextToLarge", {0, 3.5}, {{0.5, 2}, {-30, 50}}, {0, -40, 4, 60}},
        TExtentsCase{"FirstCurveDoesNotStartTheRange", {0, 1}, {{7, 3}, {12, 5}}, {0, 2, 1, 20}},
        TExtentsCase{"EmptyCurveAddsNothing", {0, 1}, {{}, {3, 7}}, {0, 2, 1, 8}},
        TExtentsCase{"NoCurveValueGivesZero", {0, 1}, {{}, {}}, {0, 0, 1, 0}},
        TExtentsCase{"NoTimeValueGivesZero", {}, {{}}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MultiGraph, CaptionAndLabelsJoinTheCurveNames) {
    TTimeFixture f;
    auto& w = f.OpenMulti({1, 2, 3});
    EXPECT_EQ(Probe(w).YName, "a, b, c");
    EXPECT_EQ(Probe(w).XName, "t");
    EXPECT_EQ(Probe(w).Caption, "a, b, c / t");
    EXPECT_EQ(w.GetCaption(), QStringLiteral("a, b, c / t"));
    // The x name ends the x axis, the joined names stand above the y axis.
    const auto texts = DrawnTexts(RecordPaint(w));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "t");
    EXPECT_EQ(texts.back(), "a, b, c");
}

TEST(MultiGraph, ZoomedCurvesRunIntoTheMarginsAndStopShortOfTheClientEdge) {
    TMultiFixture f;
    TDdoubleColl t;
    for (int i = 0; i <= 40; ++i) {
        t.Add(i * 0.25);
    }
    f.Add("t", std::move(t));
    auto& w = f.OpenMulti({0});
    Probe(w).View.XMin = Probe(w).View.YMin = 3;
    Probe(w).View.XMax = Probe(w).View.YMax = 5;
    w.UpdateScales(300, 200);
    const auto records = RecordPaint(w);
    const auto* origin = std::get_if<Gdi::SetWindowOrg>(&records.front());
    ASSERT_NE(origin, nullptr);
    const TRect clip = w.GetClientRect().OffsetBy(origin->Origin.x, origin->Origin.y);
    std::vector<std::pair<TPoint, TPoint>> inside;
    for (const auto& s : Polyline(w, f[0], f[0])) {
        if (clip.Contains(s.first) && clip.Contains(s.second)) {
            inside.push_back(s);
        }
    }
    const auto curves = DrawnCurves(records);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].Segments, inside);
    // Past the end of the x axis, but never cut at the client edge.
    EXPECT_GT(curves[0].Segments.back().second.x, At(w, 5, 5).x);
    EXPECT_LT(curves[0].Segments.size(), 40u);
}

TEST(MultiGraph, PartialRepaintLeavesOutTheSegmentsCrossingItsEdge) {
    TMultiFixture f;
    f.Add("t", Column({0, 1, 2, 3, 4}));
    auto& w = f.OpenMulti({0});
    // The left half of the client area is repainted: the clip box ends there.
    TMetaFileDC dc({0, 0, 150, 200});
    TRect none;
    w.Paint(dc, true, none);
    const TRect clip = dc.GetClipBox();
    const auto curves = DrawnCurves(dc.Records());
    ASSERT_EQ(curves.size(), 1u);
    const auto all = Polyline(w, f[0], f[0]);
    ASSERT_FALSE(curves[0].Segments.empty());
    EXPECT_LT(curves[0].Segments.size(), all.size());
    for (const auto& s : curves[0].Segments) {
        EXPECT_TRUE(clip.Contains(s.first) && clip.Contains(s.second));
    }
    EXPECT_EQ(curves[0].Segments,
              std::vector(all.begin(), all.begin() + std::ssize(curves[0].Segments)));
}

TEST(MultiGraph, ScrollBarsPanOverTheFullExtentsOfAllCurves) {
    TTimeFixture f;
    f.Add("d", Column({0, 0, 0, 30}));
    auto& plain = f.OpenMulti({1, 4});
    EXPECT_FALSE(Probe(plain).HasScrollBars);
    EXPECT_EQ(Probe(plain).HScrollBar, nullptr);
    auto& w = f.OpenMulti({1, 4}, true);
    ASSERT_TRUE(Probe(w).HScrollBar && Probe(w).VScrollBar);
    EXPECT_EQ(Probe(w).FullView, (TView{0, 0, 4, 40}));
    // Zoomed to a quarter of the height, the bar covers four views.
    Probe(w).View.YMin = 0;
    Probe(w).View.YMax = 10;
    w.SyncScrollBars();
    int min = -1, max = -1;
    Probe(w).VScrollBar->GetRange(min, max);
    EXPECT_EQ(max, 400);
    Probe(w).VScrollBar->SetPosition(250);
    EXPECT_TRUE(w.Dispatch(TEventKey::Notify(TChildGraphWindow::VScrollBarId, SB_THUMBPOSITION)));
    EXPECT_DOUBLE_EQ(Probe(w).View.YMin, 25);
    EXPECT_DOUBLE_EQ(Probe(w).View.YMax, 35);
}

}  // namespace
