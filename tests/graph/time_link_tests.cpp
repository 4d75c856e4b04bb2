// Linked time axes: the graphs against time of one file share their abscissa range through
// zooms, unzooms, scrolls, the scales dialog, growth and reading again, and their plots' left
// margin; phase planes and the graphs of other files are left alone, and with the link off every
// picture is the one drawn without it.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GraphTestSupport.h"
#include "RecordScript.h"
#include "ScopedModalHook.h"
#include "data/DataFile.h"
#include "data/Follow.h"
#include "framework/Controls.h"
#include "framework/MetaFile.h"
#include "graph/TimeAxisLink.h"

namespace {

constexpr int Width = 300, Height = 200;

// The file t a b c: time 0 to 4, its full range 0 to 5.
std::shared_ptr<TDataFile> FourColumns() {
    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({0, 1, 2, 3, 4}));
    columns.push_back(Column({0, 1, 0, 1, 0}));
    columns.push_back(Column({0, -30, 20, -10, 30}));
    columns.push_back(Column({5, 4, 3, 2, 1}));
    return std::make_shared<TDataFile>("test.txt",
                                       TColumnStore{{"t", "a", "b", "c"}, std::move(columns)});
}

// A shown client with its link, as the application makes them.
struct TLinkedFixture {
    TTestClient Client;
    TTimeAxisLink Link{*Client};  // ends before the client, as the application's does
    std::shared_ptr<TDataFile> File = FourColumns();
    std::shared_ptr<const TDataFile> Other =
        DataFileOf({"s", "z"}, {Column({0, 10, 20}), Column({1, 2, 3})});

    // Rows at times 5, 6 and 7 appended to File, its windows told.
    void Grow() {
        TFollowChunk chunk;
        chunk.Values = {{5, 6, 7}, {1, 0, 1}, {40, -50, 60}, {0, 0, 0}};
        File->Append(chunk);
        NotifyFileGrew(*File);
    }

    // A created window of column `y` of `file` against its column `x`, of client size 300 x 200.
    TChildGraphWindow& Open(const std::shared_ptr<const TDataFile>& file, std::size_t x,
                            std::size_t y, bool scrollBars = false) {
        auto* w = new TChildGraphWindow(*Client, file, x, y, scrollBars);
        w->Create();
        TTestClient::SetClientSize(*w, Width, Height);
        return *w;
    }
};

struct TRange {
    double Min, Max;
    friend bool operator==(const TRange&, const TRange&) = default;
};
void PrintTo(const TRange& r, std::ostream* os) {
    *os << r.Min << ".." << r.Max;
}

TRange Abscissa(const TChildGraphWindow& w) {
    return {Probe(w).View.XMin, Probe(w).View.XMax};
}
TRange Ordinate(const TChildGraphWindow& w) {
    return {Probe(w).View.YMin, Probe(w).View.YMax};
}

void Drag(TChildGraphWindow& w, TPoint from, TPoint to) {
    w.EvMouseMove(0, from);
    w.EvLButtonDown(0, from);
    w.EvMouseMove(0, to);
    w.EvLButtonUp(0, to);
}

std::vector<std::string> Record(TChildGraphWindow& w) {
    TMetaFileDC dc(w.GetClientRect());
    w.Paint(dc, true, TRect{});
    return Script(dc.Records());
}

TEST(LinkedTimeAxes, OneGraphsZoomUnzoomScrollOrScalesGiveTheOthersOfItsFileItsRange) {
    TLinkedFixture f;
    TChildGraphWindow* const time[] = {&f.Open(f.File, 0, 1), &f.Open(f.File, 0, 2, true),
                                       &f.Open(f.File, 0, 3)};
    TChildGraphWindow& phase = f.Open(f.File, 1, 2);
    TChildGraphWindow& other = f.Open(f.Other, 0, 1);
    f.Link.SetOn(true);
    const TView phaseView = Probe(phase).View;
    const TView otherView = Probe(other).View;

    const auto zoom = [](TPoint from, TPoint to) {
        return [from, to](TChildGraphWindow& w) { Drag(w, from, to); };
    };
    const auto right = [](TChildGraphWindow& w) { w.EvRButtonDown(0, {}); };
    const auto scroll = [](TChildGraphWindow& w) {
        Probe(w).HScrollBar->SetPosition(50);
        w.HScrollNotify(SB_THUMBPOSITION);
    };
    const auto scales = [](TChildGraphWindow& w) {
        TScopedModalHook hook([](QDialog& d) {
            Edit(d, 101)->setText("1");
            Edit(d, 102)->setText("2");
            Edit(d, 103)->setText("-1");
            Edit(d, 104)->setText("9");
            Press(d, IDOK);
        });
        w.CmScales();
    };
    struct TStep {
        const char* What;
        int Window;
        std::function<void(TChildGraphWindow&)> Act;
        TRange Expected;  // {0, 0}: wherever the window's own action takes it
        // The others step back through their own memory, rather than keep their ordinates.
        bool Back = false;
        bool KeepsScales = false;
    };
    const TStep steps[] = {
        {"a zoom", 0, zoom({104, 40}, {204, 150}), {}},
        {"a zoom in another", 1, zoom({60, 60}, {240, 120}), {}},
        {"a step back in the one that never zoomed", 2, right, {}, true},
        {"the full view", 0, right, {0, 5}, true},
        {"a scroll", 1, scroll, {2.5, 7.5}, false, true},
        {"the scales dialog", 2, scales, {1, 2}},
    };
    std::vector<std::vector<TView>> views;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        std::vector<TRange> ordinates;
        std::vector<TPlotScales> kept;
        for (TChildGraphWindow* w : {time[0], time[1], time[2], &phase, &other}) {
            w->UpdateWindow();
            ordinates.push_back(Ordinate(*w));
            kept.push_back(Probe(*w).Scales);
        }
        step.Act(*time[step.Window]);
        const TRange range = Abscissa(*time[step.Window]);
        if (step.Expected != TRange{}) {
            EXPECT_EQ(range, step.Expected);
        }
        views.emplace_back();
        for (int i = 0; i < 3; ++i) {
            views.back().push_back(Probe(*time[i]).View);
            EXPECT_EQ(Abscissa(*time[i]), range) << i;
            EXPECT_FALSE(time[i]->GetInvalidRegion().isEmpty()) << i << " repaints";
            if (i != step.Window && !step.Back) {
                EXPECT_EQ(Ordinate(*time[i]), ordinates[i]) << i << " keeps its ordinates";
            }
            if (step.KeepsScales) {
                EXPECT_EQ(Probe(*time[i]).Scales, kept[i]) << i << " keeps its scales";
            }
        }
        EXPECT_EQ(Probe(phase).View, phaseView);
        EXPECT_EQ(Probe(other).View, otherView);
        EXPECT_TRUE(phase.GetInvalidRegion().isEmpty());
        EXPECT_TRUE(other.GetInvalidRegion().isEmpty());
        // Each repaints once: a paint leaves none of them to paint again.
        for (TChildGraphWindow* w : time) {
            w->UpdateWindow();
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(time[i]->GetInvalidRegion().isEmpty()) << i;
        }
    }
    EXPECT_NE(views[1], views[0]);
    EXPECT_EQ(views[2], views[0]) << "each window is back on its view after the first zoom";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(views[3][i], Probe(*time[i]).FullView) << i;
    }
}

TEST(LinkedTimeAxes, SwitchingOnAlignsOnTheGraphActiveLastAndANewGraphJoins) {
    TLinkedFixture f;
    TChildGraphWindow& first = f.Open(f.File, 0, 1);
    TChildGraphWindow& second = f.Open(f.File, 0, 2);
    Drag(first, {104, 40}, {204, 150});
    Drag(second, {60, 60}, {240, 120});
    ASSERT_NE(Abscissa(first), Abscissa(second)) << "unlinked, each zooms alone";
    f.Client->ActivateChild(&second);
    f.Client->ActivateChild(&first);
    f.Link.SetOn(true);
    EXPECT_EQ(Abscissa(second), Abscissa(first));
    EXPECT_FALSE(Probe(second).ZoomUndone) << "its own zoom is still there to undo";

    // A new graph opens on the range of the one active last; the right button takes it to its
    // full view, and the others with it.
    TChildGraphWindow& third = f.Open(f.File, 0, 3);
    EXPECT_EQ(Abscissa(third), Abscissa(first));
    EXPECT_EQ(Ordinate(third), (TRange{0, 6}));
    third.EvRButtonDown(0, {});
    EXPECT_EQ(Abscissa(first), (TRange{0, 5}));
    EXPECT_EQ(Abscissa(second), (TRange{0, 5}));

    f.Link.SetOn(false);
    Drag(first, {104, 40}, {204, 150});
    EXPECT_EQ(Abscissa(second), (TRange{0, 5}));
    EXPECT_EQ(Abscissa(third), (TRange{0, 5}));
}

// The graphs against time of a file share their full abscissa range: growing, or read again,
// each axis on its full range takes the new one, so that their abscissas stay one, also where
// the ordinates were set by hand.
TEST(LinkedTimeAxes, GrowthAndReadingAgainKeepTheAbscissasOne) {
    TLinkedFixture f;
    TChildGraphWindow& full = f.Open(f.File, 0, 1);
    TChildGraphWindow& scaled = f.Open(f.File, 0, 2);
    f.Link.SetOn(true);
    Probe(scaled).View.YMin = -7;
    Probe(scaled).View.YMax = 7;

    f.Grow();
    EXPECT_EQ(Probe(full).View, Probe(full).FullView);
    EXPECT_EQ(Abscissa(full), (TRange{0, 8}));
    EXPECT_EQ(Abscissa(scaled), (TRange{0, 8}));
    EXPECT_EQ(Ordinate(scaled), (TRange{-7, 7}));

    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({0, 10, 20}));
    columns.push_back(Column({0, 1, 0}));
    columns.push_back(Column({1, 2, 3}));
    columns.push_back(Column({3, 2, 1}));
    const auto reloaded = std::make_shared<const TDataFile>(
        "test.txt", TColumnStore{{"t", "a", "b", "c"}, std::move(columns)});
    NotifyFileReloaded(*f.File, reloaded);
    ASSERT_TRUE(full.Shows(*reloaded) && scaled.Shows(*reloaded));
    EXPECT_EQ(Abscissa(full), (TRange{0, 30}));
    EXPECT_EQ(Abscissa(scaled), (TRange{0, 30}));
    Drag(full, {104, 40}, {204, 150});
    EXPECT_EQ(Abscissa(scaled), Abscissa(full)) << "still linked on the file read again";
}

// The column of the y axis in a picture of the window's client size: the one dark from the top
// of the plot to the x axis.
int AxisColumn(const QImage& image) {
    for (int x = 0; x < image.width(); ++x) {
        bool dark = true;
        for (int y = 40; y < 168 && dark; ++y) {
            dark = qGray(image.pixel(x, y)) < 128;
        }
        if (dark) {
            return x;
        }
    }
    return -1;
}

// Each window painted in turn, as the event loop paints the windows invalidated, and its
// picture.
std::vector<QImage> Painted(std::span<TChildGraphWindow* const> windows) {
    std::vector<QImage> images;
    for (TChildGraphWindow* w : windows) {
        w->UpdateWindow();
        images.push_back(w->GetWindowImage());
    }
    return images;
}

TEST(LinkedTimeAxes, LinkedPlotsLineUpOnTheMarginOfTheWidestLabel) {
    TLinkedFixture f;
    TChildGraphWindow* const time[] = {&f.Open(f.File, 0, 1), &f.Open(f.File, 0, 2),
                                       &f.Open(f.File, 0, 3)};
    TChildGraphWindow& phase = f.Open(f.File, 1, 2);
    std::vector<std::vector<std::string>> unlinked;
    for (TChildGraphWindow* w : {time[0], time[1], time[2], &phase}) {
        unlinked.push_back(Record(*w));
    }

    // Labels that fit in the layout's margin leave the pictures as they are.
    f.Link.SetOn(true);
    Painted(time);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Record(*time[i]), unlinked[i]) << i;
    }

    // Ordinates set by hand in one window, whose labels do not fit in the 54 pixels of the
    // layout's margin: every window takes their room.
    const TView wide{0, -1.11e-05, 5, 3.33e-05};
    const int room = YLabelRoom(TPlotMapping(wide, Width, Height));
    ASSERT_GT(room, 54);
    {
        TScopedModalHook hook([](QDialog& d) {
            Edit(d, 103)->setText("-1.11e-05");
            Edit(d, 104)->setText("3.33e-05");
            Press(d, IDOK);
        });
        time[1]->CmScales();
    }
    ASSERT_EQ(Probe(*time[1]).View, wide);
    time[1]->UpdateWindow();
    const std::vector<QImage> images = Painted(time);
    for (const QImage& image : images) {
        EXPECT_EQ(AxisColumn(image), room);
    }
    // Under the x axis, its graduations and their labels: the same pixels in every window.
    const QRect below(room, 171, Width - room, Height - 171);
    EXPECT_EQ(images[1].copy(below), images[0].copy(below));
    EXPECT_EQ(images[2].copy(below), images[0].copy(below));
    // The widest label whole, clear of the window's edge.
    for (int y = 0; y < Height; ++y) {
        ASSERT_EQ(qGray(images[1].pixel(0, y)), 255) << y;
    }
    phase.UpdateWindow();
    EXPECT_EQ(Record(phase), unlinked[3]);

    // Off, the others' pictures are as they were; on again, with the window of the wide labels
    // closed, too.
    f.Link.SetOn(false);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(Record(*time[i]), unlinked[i]) << i;
    }
    f.Link.SetOn(true);
    Painted(time);
    EXPECT_EQ(AxisColumn(time[0]->GetWindowImage()), room);
    time[1]->GetFrame()->close();
    TTestClient::Flush();
    TChildGraphWindow* const left[] = {time[0], time[2]};
    for (const QImage& image : Painted(left)) {
        EXPECT_LT(AxisColumn(image), room);
    }
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(Record(*time[i]), unlinked[i]) << i;
    }
}

// A graph whose curves are shifted in time shows the same instants of its file as the others:
// its range is theirs shifted by its offset, whichever window leads.
TEST(LinkedTimeAxes, AShiftedGraphFollowsOnTheSameInstantsOfItsFile) {
    TLinkedFixture f;
    TChildGraphWindow& plain = f.Open(f.File, 0, 1);
    TChildGraphWindow& shifted = f.Open(f.File, 0, 2);
    for (TCurve& curve : Probe(shifted).Curves) {
        curve.XOffset = 10;
    }
    shifted.AutoScale();
    f.Link.SetOn(true);
    const auto inPlainTime = [&shifted] {
        return TRange{Abscissa(shifted).Min - 10, Abscissa(shifted).Max - 10};
    };

    Drag(plain, {104, 40}, {204, 150});
    EXPECT_EQ(Abscissa(shifted), (TRange{Abscissa(plain).Min + 10, Abscissa(plain).Max + 10}));
    Drag(shifted, {60, 60}, {240, 120});
    EXPECT_EQ(Abscissa(plain), inPlainTime());
    plain.EvRButtonDown(0, {});
    EXPECT_EQ(Abscissa(plain), inPlainTime());
    shifted.EvRButtonDown(0, {});
    ASSERT_EQ(Probe(shifted).View, Probe(shifted).FullView);
    EXPECT_EQ(Abscissa(plain), inPlainTime());
}

// A logarithmic time axis cannot show a linear one's range, which may start at zero: its window
// leaves the link and keeps its view. Logarithmic ordinates stay linked.
TEST(LinkedTimeAxes, ALogarithmicAbscissaLeavesTheLink) {
    TLinkedFixture f;
    TChildGraphWindow& leader = f.Open(f.File, 0, 1);
    TChildGraphWindow& logX = f.Open(f.File, 0, 2);
    TChildGraphWindow& logY = f.Open(f.File, 0, 3);
    f.Link.SetOn(true);
    for (auto [w, x, y] : {std::tuple{&logX, true, false}, std::tuple{&logY, false, true}}) {
        TScopedModalHook hook([x, y](QDialog& d) {
            Box(d, 105)->setChecked(x);
            Box(d, 106)->setChecked(y);
            Press(d, IDOK);
        });
        w->CmScales();
    }
    EXPECT_EQ(logX.TimeFile(), nullptr);
    EXPECT_EQ(logY.TimeFile(), f.File.get());
    const TView logView = Probe(logX).View;

    Drag(leader, {104, 40}, {204, 150});
    EXPECT_EQ(Probe(logX).View, logView);
    EXPECT_EQ(Abscissa(logY), Abscissa(leader));
    leader.EvRButtonDown(0, {});
    EXPECT_EQ(Probe(logX).View, logView);
    EXPECT_EQ(Abscissa(logY), (TRange{0, 5}));
}

// A graph following the end slides the others of its file with it, when switched on and as the
// file grows.
TEST(LinkedTimeAxes, FollowingTheEndSlidesTheOthers) {
    TLinkedFixture f;
    TChildGraphWindow& leader = f.Open(f.File, 0, 1);
    TChildGraphWindow& other = f.Open(f.File, 0, 2);
    f.Link.SetOn(true);
    Drag(other, {104, 40}, {204, 150});
    const TRange zoomed = Abscissa(leader);

    leader.CmFollowEnd();
    ASSERT_NE(Abscissa(leader), zoomed);
    EXPECT_EQ(Abscissa(other), Abscissa(leader));

    f.Grow();
    EXPECT_EQ(Abscissa(leader).Max, 7);
    EXPECT_EQ(Abscissa(other), Abscissa(leader));
}

// A graph against time: every curve's abscissa is column 0 of one file, shifted by one offset.
TEST(LinkedTimeAxes, AGraphAgainstTimeHasColumnZeroOfOneFileForEveryAbscissa) {
    TLinkedFixture f;
    TChildGraphWindow& w = f.Open(f.File, 0, 1);
    const TCurve time{f.File, 0, 2, TColor(0, 0, 255)};
    const TCurve phase{f.File, 3, 2, TColor(0, 0, 255)};
    const TCurve other{f.Other, 0, 1, TColor(0, 0, 255)};
    const TCurve shifted{f.File, 0, 1, TColor(0, 0, 255), 2.5};
    struct TCase {
        const char* What;
        std::vector<TCurve> Curves;
        const TDataFile* File;
    };
    const TCase cases[] = {
        {"one curve against time", {time}, f.File.get()},
        {"several against time", {time, time}, f.File.get()},
        {"a phase plane", {phase}, nullptr},
        {"against time, then a phase curve", {time, phase}, nullptr},
        {"against the times of two files", {time, other}, nullptr},
        {"against time, shifted alike", {shifted, shifted}, f.File.get()},
        {"against time, shifted unlike", {time, shifted}, nullptr},
        {"no curve", {}, nullptr},
    };
    for (const TCase& c : cases) {
        Probe(w).Curves = c.Curves;
        EXPECT_EQ(w.TimeFile(), c.File) << c.What;
    }
    Probe(w).Curves = {time};
}

}  // namespace
