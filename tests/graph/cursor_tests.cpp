// The measurement cursors: placed, moved and taken away with the middle button and Échap, read
// out in the status text and as each curve's values, beside a left and right button that zoom
// and unzoom as before; and the "Mesures" window that follows the active graph.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "GraphTestSupport.h"
#include "RecordScript.h"
#include "data/DataFile.h"
#include "data/Follow.h"
#include "framework/MetaFile.h"
#include "graph/Measures.h"
#include "graph/MeasuresWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// A window of v against t, 300 x 200, on the view 0..4 both ways: abscissa x at client column
// 54 + 50 x.
TChildGraphWindow& OpenSquare(TGraphFixture& f, TDdoubleColl t = Column({0, 1, 2, 3, 4}),
                              TDdoubleColl v = Column({0, 1, 2, 3, 4})) {
    auto& w = f.Open(std::move(t), std::move(v), false, 300, 200);
    Probe(w).View = {0, 0, 4, 4};
    w.UpdateScales(300, 200);
    return w;
}

int PixelOf(double x) {
    return 54 + static_cast<int>(50 * x);
}

struct TMouse {
    TChildGraphWindow& W;
    void Middle(double x) {
        W.EvMButtonDown(0, {PixelOf(x), 100});
        W.EvMButtonUp(0, {PixelOf(x), 100});
    }
    void MiddleDown(int column) { W.EvMButtonDown(0, {column, 100}); }
    void MiddleUp() { W.EvMButtonUp(0, {}); }
    void Move(int column) { W.EvMouseMove(0, {column, 100}); }
    void Escape() { W.EvKeyDown(VK_ESCAPE, 1, 0); }
};

TEST(Cursors, MiddleClicksPlaceAThenBThenMoveTheNearer) {
    struct TStep {
        double Click;
        TCursors After;
        std::string Status;
    };
    const TStep steps[] = {
        {1, {1.0, {}}, "A=1"},
        {3, {1.0, 3.0}, "A=1 B=3 \u0394=2 1/\u0394=0.5"},
        {2.6, {1.0, 2.6}, "A=1 B=2.6 \u0394=1.6 1/\u0394=0.625"},
        {0.4, {0.4, 2.6}, "A=0.4 B=2.6 \u0394=2.2 1/\u0394=0.454545"},
        {1.4, {1.4, 2.6}, "A=1.4 B=2.6 \u0394=1.2 1/\u0394=0.833333"},
        {3.9, {1.4, 3.9}, "A=1.4 B=3.9 \u0394=2.5 1/\u0394=0.4"},
    };
    TGraphFixture f;
    auto& w = OpenSquare(f);
    TMouse m{w};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Click);
        m.Middle(step.Click);
        EXPECT_EQ(w.Cursors(), step.After);
        EXPECT_EQ(CursorStatusText(w.Cursors()), step.Status);
    }
}

TEST(Cursors, APressOnACursorTakesItAndTheDragMovesItUntilTheRelease) {
    TGraphFixture f;
    auto& w = OpenSquare(f);
    TMouse m{w};
    m.Middle(1);
    // Within three pixels of A: the press takes A rather than placing B.
    m.MiddleDown(PixelOf(1) + 3);
    EXPECT_EQ(w.Cursors(), (TCursors{1.06, {}}));
    m.Move(PixelOf(2));
    m.Move(PixelOf(2.5));
    EXPECT_EQ(w.Cursors(), (TCursors{2.5, {}}));
    m.MiddleUp();
    m.Move(PixelOf(3.5));
    EXPECT_EQ(w.Cursors(), (TCursors{2.5, {}})) << "the release lets the cursor go";
    m.Middle(3);
    // B taken and dragged past A: the cursors keep their names.
    m.MiddleDown(PixelOf(3) - 2);
    m.Move(PixelOf(0.5));
    m.MiddleUp();
    EXPECT_EQ(w.Cursors(), (TCursors{2.5, 0.5}));
    EXPECT_EQ(CursorStatusText(w.Cursors()), "A=2.5 B=0.5 \u0394=-2 1/\u0394=-0.5");
}

TEST(Cursors, EscapeTakesThemAwayEvenDuringADrag) {
    TGraphFixture f;
    auto& w = OpenSquare(f);
    TMouse m{w};
    m.Middle(1);
    m.Middle(3);
    m.Escape();
    EXPECT_FALSE(w.Cursors().Any());
    EXPECT_EQ(CursorStatusText(w.Cursors()), "");
    m.Middle(2);
    EXPECT_EQ(w.Cursors(), (TCursors{2.0, {}})) << "the next click places A again";
    m.MiddleDown(PixelOf(2));
    m.Escape();
    m.Move(PixelOf(3));
    m.MiddleUp();
    EXPECT_FALSE(w.Cursors().Any()) << "the drag ended with the cursors";
    // Another key, or Échap with nothing to take away, changes nothing.
    m.Middle(1);
    w.EvKeyDown(0x41, 1, 0);
    EXPECT_EQ(w.Cursors(), (TCursors{1.0, {}}));
}

// With cursors set, the left button zooms and the right unzooms exactly as without; the
// cursors stay on their abscissas. A button pressed while the other drags is ignored.
TEST(Cursors, TheLeftAndRightButtonsZoomAndUnzoomAsBefore) {
    TGraphFixture f;
    auto& plain = OpenSquare(f);
    auto& w = OpenSquare(f);
    TMouse m{w};
    m.Middle(1);
    m.Middle(3);
    for (TChildGraphWindow* window : {&plain, &w}) {
        window->EvMouseMove(0, {104, 70});
        window->EvLButtonDown(0, {104, 70});
        // The middle button during a zoom drag places nothing.
        window->EvMButtonDown(0, {150, 90});
        window->EvMButtonUp(0, {150, 90});
        window->EvMouseMove(0, {204, 137});
        window->EvLButtonUp(0, {204, 137});
    }
    EXPECT_EQ(Probe(w).View, Probe(plain).View);
    EXPECT_EQ(Probe(w).PrevView, Probe(plain).PrevView);
    EXPECT_FALSE(Probe(w).ZoomUndone);
    EXPECT_EQ(w.Cursors(), (TCursors{1.0, 3.0}));
    EXPECT_FALSE(plain.Cursors().Any());
    for (TChildGraphWindow* window : {&plain, &w}) {
        window->EvRButtonDown(0, {});
    }
    EXPECT_EQ(Probe(w).View, Probe(plain).View);
    EXPECT_EQ(w.Cursors(), (TCursors{1.0, 3.0}));

    // The left button during a cursor drag starts no zoom.
    m.MiddleDown(PixelOf(1));
    w.EvLButtonDown(0, {PixelOf(2), 50});
    EXPECT_FALSE(Probe(w).Dragging);
    m.MiddleUp();
}

TEST(Cursors, AViewWithNoCoordinatesPlacesNone) {
    TGraphFixture f;
    auto& w = OpenSquare(f);
    Probe(w).View = {0, 0, HUGE_VAL, HUGE_VAL};
    w.UpdateScales(300, 200);
    TMouse{w}.Middle(1);
    EXPECT_FALSE(w.Cursors().Any());
}

// The window's own picture, which the copy, the print and the export draw, has the cursors.
TEST(Cursors, TheWindowsPictureShowsThem) {
    TGraphFixture f;
    auto& w = OpenSquare(f);
    TMouse m{w};
    m.Middle(1);
    m.Middle(3);
    TMetaFileDC dc(w.GetClientRect());
    w.Paint(dc, true, TRect{});
    const std::vector<std::string> texts = Only(Script(dc.Records()), "text");
    const std::vector<std::string> last(texts.end() - 2, texts.end());
    EXPECT_EQ(last, (std::vector<std::string>{"text 50 -134 A", "text 150 -134 B"}));
}

TEST(Cursors, TheStatusTextWritesSixSignificantDigits) {
    const std::pair<TCursors, std::string> cases[] = {
        {{}, ""},
        {{0.1, {}}, "A=0.1"},
        {{2.0, 2.0}, "A=2 B=2 \u0394=0 1/\u0394=\u221E"},
        {{1.0, 1.0000001}, "A=1 B=1 \u0394=1e-07 1/\u0394=1e+07"},
        {{-1e300, 1e300}, "A=-1e+300 B=1e+300 \u0394=2e+300 1/\u0394=5e-301"},
        {{-DBL_MAX, DBL_MAX}, "A=-1.79769e+308 B=1.79769e+308 \u0394=\u221E 1/\u0394=0"},
        {{123456789.0, 123456790.5}, "A=1.23457e+08 B=1.23457e+08 \u0394=1.5 1/\u0394=0.666667"},
    };
    for (const auto& [cursors, text] : cases) {
        EXPECT_EQ(CursorStatusText(cursors), text);
    }
}

TEST(Cursors, EachCurveReadsItsSampleAtOrBeforeTheCursor) {
    TGraphFixture f;
    // Two samples at t = 2; v one value short.
    auto& w = OpenSquare(f, Column({0, 1, 2, 2, 3, 4}), Column({10, 11, 12, 13, 14}));
    struct TCase {
        const char* What;
        double At;
        std::optional<double> Value;
    };
    const TCase cases[] = {
        {"on the first sample", 0, 10},
        {"between samples", 0.5, 10},
        {"on a sample", 1, 11},
        {"on two samples of one abscissa: the later", 2, 13},
        {"just before the next", 2.999, 13},
        {"on the last sample v has", 3, 14},
        {"on a sample v lacks", 4, std::nullopt},
        {"before the data", -0.1, std::nullopt},
        {"beyond the data", 4.1, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TCursors cursors{c.At, 1.5};
        const std::vector<TCurveMeasure> measures =
            MeasureCurves(TGraph{"t", "v", {{Probe(w).File, 0, 1, TPen(TColor())}}}, cursors);
        ASSERT_EQ(measures.size(), 1u);
        EXPECT_EQ(measures[0].Name, "v");
        EXPECT_EQ(measures[0].A, c.Value);
        EXPECT_EQ(measures[0].B, 11);
        EXPECT_EQ(measures[0].Delta(),
                  c.Value ? std::optional<double>(11 - *c.Value) : std::nullopt);
    }
    // An abscissa out of order has no sample before another: no values.
    auto& phase = OpenSquare(f, Column({0, 2, 1, 3}), Column({5, 6, 7, 8}));
    TMouse m{phase};
    m.Middle(1);
    m.Middle(3);
    ASSERT_EQ(phase.Measures().size(), 1u);
    EXPECT_FALSE(phase.Measures()[0].A || phase.Measures()[0].B);
    // No cursor, no value.
    EXPECT_FALSE(w.Measures()[0].A || w.Measures()[0].B);
    // A missing ordinate is no value; an abscissa with a missing value is not in order.
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [x, y, a, b] :
         {std::tuple{Column({0, 1, 2}), Column({5, none, 7}), std::optional<double>(),
                     std::optional<double>(7)},
          std::tuple{Column({0, none, 2}), Column({5, 6, 7}), std::optional<double>(),
                     std::optional<double>()}}) {
        auto& holed = OpenSquare(f, x, y);
        const std::vector<TCurveMeasure> measures = MeasureCurves(
            TGraph{"t", "v", {{Probe(holed).File, 0, 1, TPen(TColor())}}}, TCursors{1, 2});
        EXPECT_EQ(measures[0].A, a);
        EXPECT_EQ(measures[0].B, b);
    }
}

// "Mesures" shows the active graph: its values at the cursors as they move and as its file
// grows, another graph's once that one is active, nothing once no graph is left.
TEST(MeasuresWindow, FollowsTheActiveGraphItsCursorsAndItsFile) {
    TGraphFixture f;
    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({0, 1, 2}));
    columns.push_back(Column({5, 6, 7}));
    const auto file =
        std::make_shared<TDataFile>("grows.txt", TColumnStore{{"t", "v"}, std::move(columns)});
    auto* grows = new TChildGraphWindow(*f.Client, file, 0, 1, false);
    grows->Create();
    TTestClient::SetClientSize(*grows, 300, 200);
    Probe(*grows).View = {0, 0, 4, 4};
    grows->UpdateScales(300, 200);
    auto& other = OpenSquare(f);
    // Nothing is made for a graph without cursors.
    grows->FileGrew();
    EXPECT_EQ(TMeasuresWindow::Of(*f.Client), nullptr);

    f.Client->ActivateChild(grows);
    ASSERT_TRUE(grows->Dispatch(TEventKey::Command(CM_MEASURES)));
    TMeasuresWindow* shown = TMeasuresWindow::Of(*f.Client);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetHandle()->isVisible());
    EXPECT_TRUE(shown->GetHandle()->isWindow());
    EXPECT_EQ(shown->GetCaption(), "Mesures");
    const std::string none = "\u2014";
    const std::string hint = "Placez les curseurs A et B avec le bouton du milieu de la souris";
    EXPECT_EQ(shown->HeadLine(), hint);
    EXPECT_EQ(shown->Rows(), (std::vector<TMeasuresWindow::TRow>{{"v", none, none, none}}));

    TMouse m{*grows};
    m.Middle(1);
    m.Middle(3);
    EXPECT_EQ(shown->StatusText(), "A=1 B=3 \u0394=2 1/\u0394=0.5");
    EXPECT_EQ(shown->HeadLine(), shown->StatusText());
    EXPECT_EQ(shown->Rows(), (std::vector<TMeasuresWindow::TRow>{{"v", "6", none, none}}));
    m.MiddleDown(PixelOf(1));
    m.Move(PixelOf(2));
    EXPECT_EQ(shown->Rows(), (std::vector<TMeasuresWindow::TRow>{{"v", "7", none, none}}))
        << "it follows a drag";
    m.MiddleUp();

    TFollowChunk chunk;
    chunk.Values = {{3, 4}, {8, 9.5}};
    file->Append(chunk);
    grows->FileGrew();
    const std::vector<TMeasuresWindow::TRow> grown{{"v", "7", "8", "1"}};
    EXPECT_EQ(shown->Rows(), grown) << "B has its sample once the file has grown";

    f.Client->ActivateChild(&other);
    EXPECT_EQ(shown->StatusText(), "");
    EXPECT_EQ(shown->HeadLine(), hint);
    f.Client->ActivateChild(grows);
    EXPECT_EQ(shown->Rows(), grown);
    EXPECT_EQ(shown->StatusText(), "A=2 B=3 \u0394=1 1/\u0394=1");

    // Its picture: the line above the table, the column heads, the row.
    TMetaFileDC dc(shown->GetClientRect());
    shown->Paint(dc, true, TRect{});
    std::vector<std::string> texts;
    for (const std::string& line : Only(Script(dc.Records()), "text")) {
        texts.push_back(line.substr(line.find(' ', line.find(' ', 5) + 1) + 1));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{shown->StatusText(), "Courbe", "A", "B", "\u0394y",
                                               "v", "7", "8", "1"}));

    grows->GetFrame()->close();
    other.GetFrame()->close();
    TTestClient::Flush();
    EXPECT_EQ(shown->HeadLine(), "Aucune fenêtre de graphe active");
    EXPECT_TRUE(shown->Rows().empty());
}

}  // namespace
