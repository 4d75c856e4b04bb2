// The step-by-step replay window: its state machine, driven through the timer message and the
// controls, the area a tick repaints, and the picture of one sample.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "EventWaits.h"
#include "MultiWindowProbe.h"
#include "ScopedModalHook.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "data/ColumnStore.h"
#include "framework/Application.h"
#include "framework/Controls.h"
#include "framework/Geometry.h"
#include "framework/MetaFile.h"
#include "framework/Modal.h"
#include "multigraph/MultiStepGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// 0, 1, ..., n - 1.
TDdoubleColl Ramp(int n) {
    TDdoubleColl c;
    for (int i = 0; i < n; ++i) {
        c.Add(i);
    }
    return c;
}

struct TPair {
    TDdoubleColl X;
    TDdoubleColl Y;
};

// An application object, as the program has one: the timer message's caption is its name.
class TTestApp : public TApplication {
  protected:
    void InitMainWindow() override {}
};

QRegion Region(const TRect& r) {
    return QRegion(r.left, r.top, r.Width(), r.Height());
}

struct TStepFixture {
    TTestClient Client;

    // A window over the pairs, not yet created: a file of the time column, then each pair's
    // columns x1, y1, x2, y2, ...
    TChildMultiStepGraphWindow* Make(TDdoubleColl time, std::vector<TPair> pairs) {
        std::vector<std::string> names{"t"};
        std::vector<TDdoubleColl> columns;
        columns.push_back(std::move(time));
        std::vector<std::size_t> xColumns;
        std::vector<std::size_t> yColumns;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            names.push_back(std::string("x").append(std::to_string(i + 1)));
            xColumns.push_back(columns.size());
            columns.push_back(std::move(pairs[i].X));
            names.push_back(std::string("y").append(std::to_string(i + 1)));
            yColumns.push_back(columns.size());
            columns.push_back(std::move(pairs[i].Y));
        }
        return new TChildMultiStepGraphWindow(*Client,
                                              DataFileOf(std::move(names), std::move(columns)), 0,
                                              std::move(xColumns), std::move(yColumns));
    }

    // A created window whose client area is width x height, painted, with nothing invalid.
    TChildMultiStepGraphWindow& Open(TDdoubleColl time, std::vector<TPair> pairs, int width = 300,
                                     int height = 200) {
        auto* w = Make(std::move(time), std::move(pairs));
        w->Create();
        TTestClient::SetClientSize(*w, width, height);
        w->UpdateWindow();
        return *w;
    }
};

// One tick of the replay timer, as the framework delivers it.
void Tick(TChildMultiStepGraphWindow& w) {
    TMessage m;
    m.TimerId = TChildMultiStepGraphWindow::ReplayTimerId;
    w.Dispatch(TEventKey::Message(WM_TIMER), m);
}

// Moves the scroll bar as the user would.
void UserScroll(TChildMultiStepGraphWindow& w, QAbstractSlider::SliderAction action) {
    static_cast<QScrollBar*>(Probe(w).StepScrollBar->GetHandle())->triggerAction(action);
}

struct TVector {
    TColor Color;
    TPoint From;
    TPoint To;
    friend bool operator==(const TVector&, const TVector&) = default;
};

// What Paint draws beyond the axes: the vectors with the pen colour each is drawn in, and the
// texts with the alignment each is written with.
struct TStepPicture {
    std::vector<TVector> Vectors;
    std::vector<Gdi::TextOut> Texts;
    std::vector<uint> Aligns;
};

TStepPicture Record(TChildMultiStepGraphWindow& w) {
    TMetaFileDC axes(w.GetClientRect());
    DrawAxes(axes, w.Mapping(), Probe(w).XName, Probe(w).YName);
    TMetaFileDC dc(w.GetClientRect());
    TRect none;
    w.Paint(dc, true, none);
    const auto& all = dc.Records();
    const auto& head = axes.Records();
    EXPECT_GE(all.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), all.begin())) << "the axes come first";

    TStepPicture picture;
    TColor pen;
    uint align = TA_LEFT | TA_TOP;
    std::optional<TPoint> from;
    for (std::size_t i = head.size(); i < all.size(); ++i) {
        const TGdiRecord& r = all[i];
        if (const auto* p = std::get_if<Gdi::SelectPen>(&r)) {
            pen = p->Pen.Color;
        } else if (const auto* m = std::get_if<Gdi::MoveTo>(&r)) {
            from = m->Point;
        } else if (const auto* l = std::get_if<Gdi::LineTo>(&r)) {
            EXPECT_TRUE(from.has_value()) << "a vector starts with a move";
            picture.Vectors.push_back({pen, from.value_or(TPoint{}), l->Point});
            from.reset();
        } else if (const auto* a = std::get_if<Gdi::SetTextAlign>(&r)) {
            align = a->Flags;
        } else if (const auto* t = std::get_if<Gdi::TextOut>(&r)) {
            picture.Texts.push_back(*t);
            picture.Aligns.push_back(align);
        }
    }
    return picture;
}

TPoint Logical(const TChildMultiStepGraphWindow& w, double x, double y) {
    const TPlotScales scales = w.Mapping().Scales();
    return {TruncToLogical(x * scales.X), TruncToLogical(y * scales.Y)};
}

// ---- The replay

TEST(StepReplay, ShowsTheLastSampleForTwoTicksThenStops) {
    TStepFixture f;
    auto& w = f.Open(Ramp(3), {{Ramp(3), Ramp(3)}});
    const QRegion inner = Region(w.ReplayRect());
    w.CmPlay();
    ASSERT_TRUE(Probe(w).Running);
    struct TExpected {
        unsigned Step;
        bool Running;
        bool Repaints;
    };
    const TExpected ticks[] = {{1, true, true},     // sample 1
                               {2, true, true},     // reaches the last sample
                               {2, false, true},    // shows it once more and stops
                               {2, false, false}};  // stopped: nothing
    for (const TExpected& e : ticks) {
        Tick(w);
        EXPECT_EQ(Probe(w).Step, e.Step);
        EXPECT_EQ(Probe(w).Running, e.Running);
        EXPECT_EQ(Probe(w).StepScrollBar->GetPosition(), static_cast<int>(e.Step));
        EXPECT_EQ(w.GetInvalidRegion(), e.Repaints ? inner : QRegion());
        w.UpdateWindow();
    }
}

TEST(StepReplay, PlayAtTheLastSampleRewindsTheBarAndKeepsThePictureUntilTheFirstTick) {
    TStepFixture f;
    auto& w = f.Open(Ramp(4), {{Ramp(4), Ramp(4)}});
    Probe(w).StepScrollBar->SetPosition(3);
    w.StepScrollNotify(SB_THUMBPOSITION);
    w.UpdateWindow();
    ASSERT_EQ(Probe(w).Step, 3u);

    w.CmPlay();
    EXPECT_TRUE(Probe(w).Running);
    EXPECT_EQ(Probe(w).Step, 0u);
    EXPECT_EQ(Probe(w).StepScrollBar->GetPosition(), 0);
    EXPECT_TRUE(w.GetInvalidRegion().isEmpty()) << "the picture keeps the last sample";

    Tick(w);
    EXPECT_EQ(Probe(w).Step, 1u);
    EXPECT_EQ(w.GetInvalidRegion(), Region(w.ReplayRect()));
    EXPECT_EQ(Record(w).Vectors,
              (std::vector<TVector>{{CurvePalette[0], {0, 0}, Logical(w, 1, 1)}}));
}

// A sample with a missing abscissa or ordinate has no point: its vector is left out, the
// others drawn; a missing time leaves the time blank.
TEST(StepReplay, TheVectorSkipsASampleWithAMissingValue) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    TStepFixture f;
    auto& w = f.Open(Column({0, none, 2}), {{Column({1, none, 3}), Column({1, 2, 3})},
                                            {Column({1, 2, 3}), Column({1, 2, none})}});
    struct TCase {
        unsigned Step;
        std::vector<TVector> Vectors;
        std::string Time;
    };
    const TCase cases[] = {
        {0,
         {{CurvePalette[0], {0, 0}, Logical(w, 1, 1)}, {CurvePalette[1], {0, 0}, Logical(w, 1, 1)}},
         "t(s) : 0"},
        {1, {{CurvePalette[1], {0, 0}, Logical(w, 2, 2)}}, "t(s) : "},
        {2, {{CurvePalette[0], {0, 0}, Logical(w, 3, 3)}}, "t(s) : 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Step);
        Probe(w).StepScrollBar->SetPosition(static_cast<int>(c.Step));
        w.StepScrollNotify(SB_THUMBPOSITION);
        const TStepPicture picture = Record(w);
        EXPECT_EQ(picture.Vectors, c.Vectors);
        ASSERT_FALSE(picture.Texts.empty());
        EXPECT_EQ(picture.Texts.back().Text, c.Time);
    }
}

TEST(StepReplay, PlayWhileRunningAndStopWhileStoppedChangeNothing) {
    TStepFixture f;
    auto& w = f.Open(Ramp(3), {{Ramp(3), Ramp(3)}});
    w.CmStop();
    EXPECT_FALSE(Probe(w).Running);
    EXPECT_EQ(Probe(w).Step, 0u);
    EXPECT_TRUE(w.GetInvalidRegion().isEmpty());

    w.CmPlay();
    Tick(w);
    Tick(w);
    ASSERT_EQ(Probe(w).Step, 2u);
    ASSERT_TRUE(Probe(w).Running);
    w.UpdateWindow();
    // A second start would rewind from the last sample.
    w.CmPlay();
    EXPECT_TRUE(Probe(w).Running);
    EXPECT_EQ(Probe(w).Step, 2u);
    EXPECT_TRUE(w.GetInvalidRegion().isEmpty());

    w.CmStop();
    EXPECT_FALSE(Probe(w).Running);
    Tick(w);
    EXPECT_EQ(Probe(w).Step, 2u);
    EXPECT_TRUE(w.GetInvalidRegion().isEmpty());
}

TEST(StepReplay, SingleSampleStopsAtTheFirstTick) {
    TStepFixture f;
    auto& w = f.Open(Column({0.25}), {{Column({1}), Column({2})}});
    w.CmPlay();
    EXPECT_TRUE(Probe(w).Running);
    Tick(w);
    EXPECT_FALSE(Probe(w).Running);
    EXPECT_EQ(Probe(w).Step, 0u);
    EXPECT_EQ(w.GetInvalidRegion(), Region(w.ReplayRect()));
}

TEST(StepReplay, EmptyTimeColumnShowsAxesOnlyAndNeverStarts) {
    TStepFixture f;
    int boxes = 0;
    const TScopedModalHook hook([&](QDialog&) { ++boxes; });
    auto& w = f.Open(TDdoubleColl(), {{TDdoubleColl(), TDdoubleColl()}});
    int min = -1, max = -1;
    Probe(w).StepScrollBar->GetRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(Probe(w).StepScrollBar->GetPageMagnitude(), 0);

    w.CmPlay();
    EXPECT_FALSE(Probe(w).Running);
    Tick(w);
    EXPECT_EQ(Probe(w).Step, 0u);
    EXPECT_TRUE(w.GetInvalidRegion().isEmpty());
    UserScroll(w, QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Probe(w).Step, 0u);
    EXPECT_EQ(boxes, 0);

    const TStepPicture picture = Record(w);
    EXPECT_TRUE(picture.Vectors.empty());
    EXPECT_TRUE(picture.Texts.empty());
}

TEST(StepReplay, RefusedTimerSaysSoUnderTheApplicationsNameAndStaysStopped) {
    TStepFixture f;
    TTestApp app;
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const TScopedModalHook hook([&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
    });
    // Without its interface element the window can have no timer.
    TChildMultiStepGraphWindow* w = f.Make(Ramp(3), {{Ramp(3), Ramp(3)}});
    w->CmPlay();
    EXPECT_FALSE(Probe(*w).Running);
    EXPECT_EQ(text, "Plus de timers disponible");
    EXPECT_EQ(caption, app.GetName());
    EXPECT_EQ(icon, QMessageBox::Warning);

    // It can be started again later.
    w->Create();
    w->CmPlay();
    EXPECT_TRUE(Probe(*w).Running);
}

// ---- The scroll bar

TEST(StepScrollBar, MovesTheSampleAtOnceDuringTheReplay) {
    TStepFixture f;
    auto& w = f.Open(Ramp(50), {{Ramp(50), Ramp(50)}});
    w.CmPlay();
    Tick(w);
    w.UpdateWindow();
    UserScroll(w, QAbstractSlider::SliderPageStepAdd);  // a page is 5 samples
    EXPECT_EQ(Probe(w).Step, 6u);
    EXPECT_TRUE(Probe(w).Running);
    EXPECT_EQ(w.GetInvalidRegion(), Region(w.GetClientRect()));
    w.UpdateWindow();
    Tick(w);
    EXPECT_EQ(Probe(w).Step, 7u);
    EXPECT_EQ(Probe(w).StepScrollBar->GetPosition(), 7);
}

TEST(StepScrollBar, RangeAndPageFollowTheSampleCount) {
    struct TCase {
        int Samples;
        int Max;
        int Page;
    };
    for (const TCase& c : {TCase{1, 0, 0}, TCase{9, 8, 0}, TCase{10, 9, 1}, TCase{25, 24, 2}}) {
        SCOPED_TRACE(c.Samples);
        TStepFixture f;
        auto& w = f.Open(Ramp(c.Samples), {{Ramp(c.Samples), Ramp(c.Samples)}});
        int min = -1, max = -1;
        Probe(w).StepScrollBar->GetRange(min, max);
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, c.Max);
        EXPECT_EQ(Probe(w).StepScrollBar->GetPageMagnitude(), c.Page);
        EXPECT_EQ(Probe(w).StepScrollBar->GetPosition(), 0);
    }
}

TEST(StepScrollBar, BelowTenSamplesTheTrackDoesNotMoveButTheArrowsDo) {
    TStepFixture f;
    auto& w = f.Open(Ramp(9), {{Ramp(9), Ramp(9)}});
    UserScroll(w, QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Probe(w).StepScrollBar->GetPosition(), 0);
    EXPECT_EQ(Probe(w).Step, 0u);
    UserScroll(w, QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Probe(w).StepScrollBar->GetPosition(), 1);
    EXPECT_EQ(Probe(w).Step, 1u);
    EXPECT_FALSE(Probe(w).Running);
}

// ---- The window and its controls

TEST(StepWindow, ControlsSitAtTheirPlacesAndTheButtonsDriveTheReplay) {
    TStepFixture f;
    auto& w = f.Open(Ramp(5), {{Ramp(5), Ramp(5)}, {Ramp(5), Ramp(5)}});
    EXPECT_EQ(w.GetCaption(), "y1, y2 / x1, x2");
    const std::vector<TWindow*> expectedOrder{Probe(w).StepScrollBar, Probe(w).PlayButton,
                                              Probe(w).StopButton};
    EXPECT_EQ(w.GetChildren(), expectedOrder);
    EXPECT_EQ(Probe(w).StepScrollBar->GetHandle()->geometry(), QRect(34, 2, 120, 16));
    EXPECT_EQ(static_cast<QScrollBar*>(Probe(w).StepScrollBar->GetHandle())->orientation(),
              Qt::Horizontal);
    auto* play = qobject_cast<QPushButton*>(Probe(w).PlayButton->GetHandle());
    auto* stop = qobject_cast<QPushButton*>(Probe(w).StopButton->GetHandle());
    ASSERT_TRUE(play && stop);
    EXPECT_EQ(play->text(), "P");
    EXPECT_EQ(stop->text(), "S");
    EXPECT_EQ(play->geometry(), QRect(18, 2, 16, 16));
    EXPECT_EQ(stop->geometry(), QRect(2, 2, 16, 16));
    EXPECT_FALSE(play->isDefault() || stop->isDefault());

    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(Probe(w).Running);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_FALSE(Probe(w).Running);
}

TEST(StepWindow, TickRepaintsExactlyTheInnerRectangle) {
    struct TCase {
        int W, H;
        TRect Inner;
    };
    // left + 0.18 W + 2, top + 0.18 H + 2, right - 0.18 W - 2, bottom - 0.18 H - 2, truncated.
    for (const TCase& c : {TCase{300, 200, {56, 38, 244, 162}}, TCase{301, 199, {56, 37, 244, 161}},
                           TCase{457, 333, {84, 61, 372, 271}}}) {
        SCOPED_TRACE(c.W);
        TStepFixture f;
        auto& w = f.Open(Ramp(5), {{Ramp(5), Ramp(5)}}, c.W, c.H);
        ASSERT_EQ(w.GetClientRect(), (TRect{0, 0, c.W, c.H}));
        EXPECT_EQ(w.ReplayRect(), c.Inner);
        w.CmPlay();
        Tick(w);
        EXPECT_EQ(w.GetInvalidRegion(), Region(c.Inner));
    }
}

// ---- The picture

TEST(StepPicture, TimeTextHasFiveSignificantDigitsBesideTheTopOfTheYAxis) {
    struct TCase {
        double Time;
        const char* Text;
    };
    for (const TCase& c : {TCase{12.345678, "t(s) : 12.346"}, TCase{0.5, "t(s) : 0.5"}}) {
        SCOPED_TRACE(c.Text);
        TStepFixture f;
        auto& w = f.Open(Column({c.Time}), {{Column({3}), Column({4})}});
        const TStepPicture picture = Record(w);
        ASSERT_EQ(picture.Texts.size(), 1u);
        EXPECT_EQ(picture.Texts[0].Text, c.Text);
        EXPECT_EQ(picture.Texts[0].Point,
                  (TPoint{TruncToLogical(Probe(w).Scales.X * Probe(w).View.XMin) + 10,
                          TruncToLogical(Probe(w).Scales.Y * Probe(w).View.YMax)}));
        EXPECT_EQ(picture.Aligns[0], TA_LEFT | TA_TOP);
    }
}

TEST(StepPicture, ATimeOfDatesReadsAsADate) {
    TStepFixture f;
    auto* w = new TChildMultiStepGraphWindow(
        *f.Client, DataFileOfText("t,x,y\n2026-12-25T14:30:05.25,3,4\n"), 0, {1}, {2});
    w->Create();
    TTestClient::SetClientSize(*w, 300, 200);
    const TStepPicture picture = Record(*w);
    ASSERT_EQ(picture.Texts.size(), 1u);
    EXPECT_EQ(picture.Texts[0].Text, "t : 25/12/2026 14:30:05,250");
}

TEST(StepPicture, VectorsStartAtTheDataOriginEvenOutsideThePlot) {
    TStepFixture f;
    auto& w = f.Open(Ramp(3), {{Column({5, 6, 8}), Column({25, 32, 30})},
                               {Column({7, 5, 6}), Column({35, 31, 33})}});
    // Both ranges lie well away from 0.
    ASSERT_GT(Probe(w).View.XMin, 0);
    ASSERT_GT(Probe(w).View.YMin, 0);
    Probe(w).StepScrollBar->SetPosition(1);
    w.StepScrollNotify(SB_THUMBPOSITION);
    EXPECT_EQ(Record(w).Vectors, (std::vector<TVector>{
                                     {CurvePalette[0], {0, 0}, Logical(w, 6, 32)},
                                     {CurvePalette[1], {0, 0}, Logical(w, 5, 31)},
                                 }));
}

TEST(StepPicture, ACurveWithoutTheSampleHasNoVector) {
    TStepFixture f;
    // A short last row: the second pair's ordinate lacks sample 2.
    auto& w = f.Open(Ramp(3), {{Ramp(3), Ramp(3)}, {Ramp(3), Column({4, 5})}});
    Probe(w).StepScrollBar->SetPosition(1);
    w.StepScrollNotify(SB_THUMBPOSITION);
    EXPECT_EQ(Record(w).Vectors.size(), 2u);
    Probe(w).StepScrollBar->SetPosition(2);
    w.StepScrollNotify(SB_THUMBPOSITION);
    EXPECT_EQ(Record(w).Vectors,
              (std::vector<TVector>{{CurvePalette[0], {0, 0}, Logical(w, 2, 2)}}));
}

// ---- Under the event loop

TEST(StepRealTime, ReplayGoesOnWhileADialogOfTheWindowIsOpen) {
    TStepFixture f;
    auto& w = f.Open(Ramp(1000), {{Ramp(1000), Ramp(1000)}});
    w.CmPlay();
    const TScopedModalHook hook([&](QDialog&) {
        // The dialog's own event loop delivers the ticks.
        RunEventsUntil([&] { return Probe(w).Step > 0; });
    });
    w.Dispatch(TEventKey::Command(CM_SCALES));
    EXPECT_GT(Probe(w).Step, 0u);
    EXPECT_EQ(Probe(w).StepScrollBar->GetPosition(), static_cast<int>(Probe(w).Step));

    // A window closed while its replay runs takes its timer with it: the timer is its widget's
    // own, which Qt stops with the widget, so no tick can come after it.
    const QPointer<QWidget> widget = w.GetHandle();
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(widget);
    EXPECT_TRUE(std::any_of(timers.begin(), timers.end(), [](const auto& timer) {
        return timer.interval == TChildMultiStepGraphWindow::ReplayPeriodMs;
    }));
    w.Destroy();
    TTestClient::Flush();
    EXPECT_TRUE(widget.isNull());
    EXPECT_TRUE(f.Client->GetMDIChildren().empty());
}

}  // namespace
