// Read-out in the caption, zoom by a dragged rectangle, unzoom with the right button.
#include <gtest/gtest.h>

#include "ClientDc.h"
#include "GraphTestSupport.h"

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
        EXPECT_FALSE(w.Dragging);
        EXPECT_FALSE(w.ZoomUndone);
        EXPECT_EQ(w.PrevView, (TView{0, 0, 4, 4}));
        EXPECT_DOUBLE_EQ(w.XMin, 1.0);
        EXPECT_DOUBLE_EQ(w.XMax, 3.0);
        EXPECT_NEAR(w.YMax, 3.0, 1e-12);
        EXPECT_NEAR(w.YMin, (137 - 170) / (-200.0 / 6), 1e-12);
        EXPECT_DOUBLE_EQ(w.XScale, 100.0);
    }
}

TEST(Mouse, ClickWithoutMovingChangesNothing) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}));
    TMouse m{w};
    m.Drag({100, 100}, {100, 100});
    EXPECT_EQ(w.PrevView, (TView{0, 0, 4, 4}));
    EXPECT_TRUE(w.ZoomUndone);
    EXPECT_DOUBLE_EQ(w.XMax, 4);
}

TEST(Mouse, RightButtonStepsBackOnceThenToTheFullView) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    TMouse m{w};
    m.Drag({104, 70}, {204, 137});
    const TView first{w.XMin, w.YMin, w.XMax, w.YMax};
    m.Drag({54, 30}, {154, 170});
    EXPECT_NE((TView{w.XMin, w.YMin, w.XMax, w.YMax}), first);
    m.Right();
    EXPECT_EQ((TView{w.XMin, w.YMin, w.XMax, w.YMax}), first);
    EXPECT_TRUE(w.ZoomUndone);
    m.Right();
    EXPECT_EQ((TView{w.XMin, w.YMin, w.XMax, w.YMax}), w.FullView);
    m.Right();
    EXPECT_EQ((TView{w.XMin, w.YMin, w.XMax, w.YMax}), w.FullView);
    EXPECT_DOUBLE_EQ(w.XScale, 50.0);
}

TEST(Mouse, RightClickInAWindowNeverZoomedDiscardsManualScales) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}));
    w.XMin = -7;
    w.XMax = 70;
    TMouse{w}.Right();
    EXPECT_EQ((TView{w.XMin, w.YMin, w.XMax, w.YMax}), w.FullView);
}

TEST(Mouse, ZoomThenManualScalesThenRightClickReturnsToTheViewBeforeTheZoom) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}));
    TMouse m{w};
    m.Drag({104, 70}, {204, 137});
    w.XMin = 100;
    m.Right();
    EXPECT_EQ((TView{w.XMin, w.YMin, w.XMax, w.YMax}), (TView{0, 0, 4, 4}));
}

TEST(Mouse, DuringADragTheRightButtonAndASecondPressAreIgnored) {
    TGraphFixture f;
    auto& w = f.Open(Column({1.5, 3.7}), Column({1.5, 3.7}), false, 300, 200);
    TMouse m{w};
    m.Down(104, 70);
    m.Move(150, 100);
    m.Right();
    m.Down(10, 10);
    EXPECT_EQ(w.DragStart, (TPoint{104, 70}));
    EXPECT_DOUBLE_EQ(w.XMax, 4);
    m.Move(204, 137);
    m.Up();
    EXPECT_DOUBLE_EQ(w.XMin, 1.0);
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
    EXPECT_DOUBLE_EQ(w.XMin, -2.0);
    EXPECT_DOUBLE_EQ(w.XMax, 0.0);
}

}  // namespace
