// Several phase-plane curves: pairs, extents over every column, labels, caption and icon.
#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include "MultiTestSupport.h"
#include "framework/Module.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

struct TPhaseFixture : TMultiFixture {
    TPhaseFixture() {
        Add("t", Column({0, 1, 2, 3}));
        Add("x1", Column({0, 1, 2, 3}));
        Add("x2", Column({-15, 2, 0, 1}));
        Add("y1", Column({1, 2, 1, 2}));
        Add("y2", Column({0, 150, 20, 10}));
    }
};

TEST(MultiPhaseGraph, EachCurveJoinsItsOwnPairInPairOrder) {
    TPhaseFixture f;
    // Same column on both axes, a pair against time, then a plain pair.
    auto& w = f.OpenPhase({{1, 1}, {0, 4}, {2, 3}});
    const auto curves = DrawnCurves(RecordPaint(w));
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].Segments, Polyline(w, f[1], f[1]));
    EXPECT_EQ(curves[0].Segments.front().first, At(w, 0, 0));
    EXPECT_EQ(curves[0].Segments.back().second, At(w, 3, 3));
    EXPECT_EQ(curves[1].Segments, Polyline(w, f[0], f[4]));
    EXPECT_EQ(curves[2].Segments, Polyline(w, f[2], f[3]));
    // The first curve is black, unlike a one-curve window's.
    for (std::size_t i = 0; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i].Pen, (TLogPen{PS_SOLID, 1, CurvePalette[i]}));
    }
}

TEST(MultiPhaseGraph, PairWithAShorterAbscissaStopsAtItsLastValue) {
    TMultiFixture f;
    f.Add("x", Column({0, 1, 2}));
    f.Add("y", Column({0, 1, 4, 9}));
    auto& shortX = f.OpenPhase({{0, 1}});
    auto curves = DrawnCurves(RecordPaint(shortX));
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].Segments.size(), 2u);
    EXPECT_EQ(curves[0].Segments.back().second, At(shortX, 2, 4));
    auto& shortY = f.OpenPhase({{1, 0}});
    curves = DrawnCurves(RecordPaint(shortY));
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].Segments.size(), 2u);
}

TEST(MultiPhaseGraph, ExtentsSpanEveryAbscissaAndEveryOrdinateColumn) {
    TPhaseFixture f;
    auto& w = f.OpenPhase({{1, 3}, {2, 4}});
    EXPECT_EQ(Probe(w).FullView, (TView{-20, 0, 4, 200}));
    TMultiFixture empty;
    empty.Add("x", Column({}));
    empty.Add("y", Column({}));
    empty.Add("z", Column({2, 5}));
    EXPECT_EQ(Probe(empty.OpenPhase({{0, 1}})).FullView, (TView{0, 0, 0, 0}));
    EXPECT_EQ(Probe(empty.OpenPhase({{0, 1}, {2, 2}})).FullView, (TView{1, 1, 6, 6}));
}

TEST(MultiPhaseGraph, CaptionLabelsAndIconNameBothAxes) {
    TPhaseFixture f;
    auto& w = f.OpenPhase({{1, 3}, {2, 4}});
    EXPECT_EQ(Probe(w).XName, "x1, x2");
    EXPECT_EQ(Probe(w).YName, "y1, y2");
    EXPECT_EQ(w.GetCaption(), QStringLiteral("y1, y2 / x1, x2"));
    const auto texts = DrawnTexts(RecordPaint(w));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "x1, x2");
    EXPECT_EQ(texts.back(), "y1, y2");
    const QImage shown = w.GetFrame()->windowIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(shown, TModule::Default().LoadIcon("ICON_POLAR").pixmap(32, 32).toImage());
    EXPECT_NE(shown, TModule::Default().LoadIcon("ICON_GRAPH").pixmap(32, 32).toImage());
}

TEST(MultiPhaseGraph, HasNoScrollBarsAndTakesNoScrollNotification) {
    TPhaseFixture f;
    auto& w = f.OpenPhase({{1, 3}});
    EXPECT_FALSE(Probe(w).HasScrollBars);
    EXPECT_EQ(Probe(w).HScrollBar, nullptr);
    EXPECT_FALSE(w.Dispatch(TEventKey::Notify(TChildGraphWindow::HScrollBarId, SB_LINEDOWN)));
    EXPECT_FALSE(w.Dispatch(TEventKey::Notify(TChildGraphWindow::VScrollBarId, SB_LINEDOWN)));
    EXPECT_TRUE(w.Find(TEventKey::Command(CM_LINEOPTIONS)));
    EXPECT_TRUE(w.Find(TEventKey::Command(CM_SCALES)));
}

}  // namespace
