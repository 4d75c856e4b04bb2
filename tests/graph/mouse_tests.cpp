// Read-out in the caption, zoom by a dragged rectangle, unzoom with the right button.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "GraphTestSupport.h"
#include "framework/ClientDc.h"

namespace {

struct TMouse {
    TChildGraphWindow& W;
    void Move(int x, int y) { W.EvMouseMove(0, {x, y}); }
    void Down(int x, int y) { W.EvLButtonDown(0, {x, y}); }
    void Up() { W.EvLButtonUp(0, {}); }
    void Right() { W.EvRButtonDown(0, {}); }
    void Drag(TPoint from, TPoint to) {
        Move(from.x, from.y);
        Down(from.x, from.y);
        Move(to.x, to.y);
        Up();
    }
};

TEST(Mouse, ReadOutShowsTheDataCoordinatesInTheCaption) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({-0.5, 0.5}), false, 300, 200);
    TMouse m{w};
    m.Move(54, 170);
    EXPECT_EQ(w.GetCaption(), "v / t   x=0.000000 / y=-1.000000");
    m.Move(254, 0);
    EXPECT_TRUE(w.GetCaption().startsWith("v / t   x=4.000000 / y=1.55"))
        << w.GetCaption().toStdString();
    m.Move(129, 100);
    EXPECT_EQ(w.GetCaption(), "v / t   x=1.500000 / y=0.050000");
}

TEST(Mouse, DragZoomsToTheRectangleWhicheverWayItIsDrawn) {
    for (bool reversed : {false, true}) {
        TGraphFixture f;
        auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
        TMouse m{w};
        const TPoint a{104, 70}, b{204, 137};
        reversed ? m.Drag(b, a) : m.Drag(a, b);
        EXPECT_FALSE(Probe(w).Dragging);
        EXPECT_FALSE(Probe(w).ZoomUndone);
        EXPECT_EQ(Probe(w).PrevView, (TView{0, 0, 4, 4}));
        EXPECT_DOUBLE_EQ(Probe(w).View.XMin, 1.0);
        EXPECT_DOUBLE_EQ(Probe(w).View.XMax, 3.0);
        EXPECT_NEAR(Probe(w).View.YMax, 3.0, 1e-12);
        EXPECT_NEAR(Probe(w).View.YMin, (137 - 170) / (-200.0 / 6), 1e-12);
        EXPECT_DOUBLE_EQ(Probe(w).Scales.X, 100.0);
    }
}

TEST(Mouse, ClickWithoutMovingChangesNothing) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}));
    TMouse m{w};
    m.Drag({100, 100}, {100, 100});
    EXPECT_EQ(Probe(w).PrevView, (TView{0, 0, 4, 4}));
    EXPECT_TRUE(Probe(w).ZoomUndone);
    EXPECT_DOUBLE_EQ(Probe(w).View.XMax, 4);
}

TEST(Mouse, RightButtonStepsBackOnceThenToTheFullView) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    TMouse m{w};
    m.Drag({104, 70}, {204, 137});
    const TView first = Probe(w).View;
    m.Drag({54, 30}, {154, 170});
    EXPECT_NE(Probe(w).View, first);
    m.Right();
    EXPECT_EQ(Probe(w).View, first);
    EXPECT_TRUE(Probe(w).ZoomUndone);
    m.Right();
    EXPECT_EQ(Probe(w).View, Probe(w).FullView);
    m.Right();
    EXPECT_EQ(Probe(w).View, Probe(w).FullView);
    EXPECT_DOUBLE_EQ(Probe(w).Scales.X, 50.0);
}

TEST(Mouse, RightClickInAWindowNeverZoomedDiscardsManualScales) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}));
    Probe(w).View.XMin = -7;
    Probe(w).View.XMax = 70;
    TMouse{w}.Right();
    EXPECT_EQ(Probe(w).View, Probe(w).FullView);
}

TEST(Mouse, ZoomThenManualScalesThenRightClickReturnsToTheViewBeforeTheZoom) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}));
    TMouse m{w};
    m.Drag({104, 70}, {204, 137});
    Probe(w).View.XMin = 100;
    m.Right();
    EXPECT_EQ(Probe(w).View, (TView{0, 0, 4, 4}));
}

TEST(Mouse, DuringADragTheRightButtonAndASecondPressAreIgnored) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    TMouse m{w};
    m.Down(104, 70);
    m.Move(150, 100);
    m.Right();
    m.Down(10, 10);
    EXPECT_EQ(Probe(w).DragStart, (TPoint{104, 70}));
    EXPECT_DOUBLE_EQ(Probe(w).View.XMax, 4);
    m.Move(204, 137);
    m.Up();
    EXPECT_DOUBLE_EQ(Probe(w).View.XMin, 1.0);
}

TEST(Mouse, RubberBandLeavesNoTrace) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    w.UpdateWindow();
    const QImage before = w.GetWindowImage().copy();
    TMouse m{w};
    m.Down(60, 60);
    m.Move(120, 90);
    EXPECT_NE(w.GetWindowImage(), before);
    m.Move(200, 150);
    m.Move(30, 20);
    m.Move(250, 180);
    // Inverting the outline shown now must give back the picture: no earlier outline is left.
    TClientDC dc(w);
    dc.SetROP2(R2_NOT);
    dc.MoveTo(60, 60);
    dc.LineTo(60, 180);
    dc.LineTo(250, 180);
    dc.LineTo(250, 60);
    dc.LineTo(60, 60);
    EXPECT_EQ(w.GetWindowImage(), before);
}

TEST(Mouse, DragThatLeavesTheWindowZoomsAsFar) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    TMouse{w}.Drag({54, 170}, {-46, 400});
    EXPECT_DOUBLE_EQ(Probe(w).View.XMin, -2.0);
    EXPECT_DOUBLE_EQ(Probe(w).View.XMax, 0.0);
}

TEST(Mouse, DataSpanningEveryDoubleReadsAndZoomsFinitely) {
    TGraphFixture f;
    auto& w =
        f.Open(Column({-1.797e308, 1.797e308}), Column({-1.797e308, 1.797e308}), false, 300, 200);
    ASSERT_EQ(Probe(w).FullView, (TView{-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX}));
    double x = 0, y = 0;
    // The upper half of the plot, where the quotient alone passes the largest double.
    EXPECT_TRUE(w.Mapping().ToWorld({129, 100}, x, y));
    EXPECT_NEAR(x / DBL_MAX, -0.25, 1e-12);
    EXPECT_NEAR(y / DBL_MAX, 0.05, 1e-12);
    // The margins lie beyond the doubles: they read as the largest ones.
    EXPECT_TRUE(w.Mapping().ToWorld({299, 0}, x, y));
    EXPECT_EQ(x, DBL_MAX);
    EXPECT_EQ(y, DBL_MAX);
    TMouse m{w};
    m.Move(129, 20);
    EXPECT_FALSE(w.GetCaption().contains("inf")) << w.GetCaption().toStdString();
    m.Drag({104, 20}, {204, 120});
    EXPECT_FALSE(Probe(w).ZoomUndone);
    EXPECT_NEAR(Probe(w).View.XMin / DBL_MAX, -0.5, 1e-12);
    EXPECT_NEAR(Probe(w).View.XMax / DBL_MAX, 0.5, 1e-12);
    // The top row lies beyond the doubles.
    EXPECT_EQ(Probe(w).View.YMax, DBL_MAX);
    EXPECT_NEAR(Probe(w).View.YMin / DBL_MAX, -0.25, 1e-12);
    EXPECT_TRUE(std::isfinite(Probe(w).Scales.X) && Probe(w).Scales.X > 0);
    EXPECT_TRUE(std::isfinite(Probe(w).Scales.Y) && Probe(w).Scales.Y < 0);
}

// Views set by hand at the edges of the doubles: every pixel, inside the window or far outside,
// reads finite coordinates; a zoom either gives finite bounds or, when the view has no
// coordinates to give, is refused and leaves everything as it was.
TEST(Mouse, ExtremeViewsReadFiniteAndZoomFiniteOrNotAtAll) {
    struct TCase {
        const char* What;
        TView View;
        bool Zooms;
    };
    const TCase cases[] = {
        {"every double", {-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX}, true},
        {"every double, reversed", {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX}, true},
        {"the upper half", {0, 0, DBL_MAX, DBL_MAX}, true},
        {"empty at the largest double", {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX}, true},
        {"the smallest doubles", {5e-324, -5e-324, 1e-323, 5e-324}, true},
        {"an infinite upper bound", {0, 0, HUGE_VAL, HUGE_VAL}, false},
        {"an infinite lower bound", {-HUGE_VAL, 0, 0, 1}, false},
        {"infinite both ways", {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL}, false},
    };
    const TPoint pixels[] = {{0, 0}, {54, 170}, {150, 100}, {299, 199}, {-4000, 9000}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TGraphFixture f;
        auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
        Probe(w).View = c.View;
        w.UpdateScales(300, 200);
        TMouse m{w};
        for (const TPoint& p : pixels) {
            double x = NAN, y = NAN;
            EXPECT_EQ(w.Mapping().ToWorld(p, x, y), c.Zooms) << p.x << "," << p.y;
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << p.x << "," << p.y;
            m.Move(p.x, p.y);
            const QString caption = w.GetCaption();
            EXPECT_FALSE(caption.contains("nan") || caption.contains("inf"))
                << caption.toStdString();
        }
        const TView before = Probe(w).View;
        const TView previous = Probe(w).PrevView;
        m.Drag({60, 20}, {-500, 600});
        const TView after = Probe(w).View;
        EXPECT_FALSE(Probe(w).Dragging);
        if (c.Zooms) {
            EXPECT_FALSE(Probe(w).ZoomUndone);
            EXPECT_EQ(Probe(w).PrevView, before);
            for (double bound : {after.XMin, after.YMin, after.XMax, after.YMax}) {
                EXPECT_TRUE(std::isfinite(bound));
            }
            EXPECT_TRUE(std::isfinite(Probe(w).Scales.X) && std::isfinite(Probe(w).Scales.Y));
        } else {
            EXPECT_TRUE(Probe(w).ZoomUndone);
            EXPECT_EQ(Probe(w).PrevView, previous);
            EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
        }
    }
}

}  // namespace
