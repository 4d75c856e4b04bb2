// Extreme data through every kind of graph window: the largest and smallest doubles, constant
// columns, tiny ranges, very different magnitudes, reversed and empty scales, one-pixel zooms.
// Every step paints on the screen and on a recording; the sanitizers watch for undefined
// behaviour, and the pictures keep finite, in-range coordinates.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "MultiTestSupport.h"
#include "framework/MetaFile.h"
#include "framework/Wmf.h"
#include "multigraph/MultiStepGraphWindow.h"

namespace {

struct TDataSet {
    const char* Name;
    std::vector<double> T, A, B;
};

const TDataSet DataSets[] = {
    {"largest doubles", {0, 1, 2}, {-1.7e308, 0, 1.7e308}, {DBL_MAX, -DBL_MAX, DBL_MAX}},
    {"smallest doubles", {0, 1, 2}, {5e-324, -5e-324, 0}, {-4.9e-324, 2.2e-308, 5e-324}},
    {"constant columns", {3, 3, 3}, {7, 7, 7}, {0, 0, 0}},
    {"a range of 1e-300", {0, 1, 2}, {1, 1 + 1e-300, 1}, {1e-300, 2e-300, 3e-300}},
    {"very different magnitudes", {0, 1e-9, 1e9}, {1e300, -1e-300, 1}, {1e-200, 1e200, -1e100}},
    {"beyond 32-bit integers",
     {-3e9, 0, 5e12},
     {2147483648.0, -2147483649.0, 9e18},
     {1e15, 1e16, 1e17}},
    {"one sample", {1}, {2}, {3}},
    {"no sample", {}, {}, {}},
};

TDdoubleColl Of(const std::vector<double>& values) {
    TDdoubleColl c;
    for (double v : values) {
        c.Add(v);
    }
    return c;
}

// Paints the window on the screen and on a recording, and checks what it recorded.
void PaintBoth(TChildGraphWindow& w) {
    w.Invalidate(true);
    w.UpdateWindow();
    TMetaFileDC dc(w.GetClientRect());
    TRect rect;
    w.Paint(dc, true, rect);
    for (const TGdiRecord& r : dc.Records()) {
        if (const auto* line = std::get_if<Gdi::LineTo>(&r)) {
            EXPECT_LE(std::abs(line->Point.x), LogicalLimit);
            EXPECT_LE(std::abs(line->Point.y), LogicalLimit);
        }
    }
    EXPECT_FALSE(WriteWmf(dc.Records()).empty());
}

// What a user may do to any window: zoom to one pixel, to a line, back, scales by hand.
void WorkTheWindow(TChildGraphWindow& w) {
    PaintBoth(w);
    w.EvLButtonDown(0, {100, 100});
    w.EvMouseMove(0, {101, 101});
    w.EvLButtonUp(0, {});
    PaintBoth(w);
    w.EvLButtonDown(0, {60, 40});
    w.EvMouseMove(0, {60, 150});
    w.EvLButtonUp(0, {});
    PaintBoth(w);
    w.EvRButtonDown(0, {});
    w.EvRButtonDown(0, {});
    EXPECT_EQ(Probe(w).View, Probe(w).FullView);
    const TView manual[] = {{5, 5, 5, 5},
                            {10, 10, -10, -10},
                            {-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX},
                            {0, 0, HUGE_VAL, HUGE_VAL}};
    for (const TView& v : manual) {
        Probe(w).View = v;
        const TRect client = w.GetClientRect();
        w.UpdateScales(client.Width(), client.Height());
        w.EvMouseMove(0, {30, 30});
        PaintBoth(w);
    }
    w.EvRButtonDown(0, {});
}

TEST(ExtremeValues, EveryWindowKindTakesThem) {
    for (const TDataSet& data : DataSets) {
        SCOPED_TRACE(data.Name);
        TTestClient client;
        std::vector<TDdoubleColl> columns;
        columns.push_back(Of(data.T));
        columns.push_back(Of(data.A));
        columns.push_back(Of(data.B));
        const auto file = DataFileOf({"t", "a", "b"}, std::move(columns));
        std::vector<TChildGraphWindow*> windows = {
            new TChildGraphWindow(*client, file, 0, 1, true),
            new TChildGraphWindow(*client, file, 1, 2, false),
            new TChildMultiGraphWindow(*client, file, 0, {1, 2}, true),
            new TChildMultiPhaseGraphWindow(*client, file, {1, 2}, {2, 0}),
            new TChildMultiStepGraphWindow(*client, file, 0, {1, 2}, {2, 0}),
        };
        for (TChildGraphWindow* w : windows) {
            w->Create();
            TTestClient::SetClientSize(*w, 300, 200);
            WorkTheWindow(*w);
            if (Probe(*w).HasScrollBars) {
                w->HScrollNotify(SB_PAGEDOWN);
                w->VScrollNotify(SB_PAGEDOWN);
                PaintBoth(*w);
            }
        }
        auto* step = static_cast<TChildMultiStepGraphWindow*>(windows.back());
        step->CmPlay();
        for (std::size_t i = 0; i < data.T.size() + 2; ++i) {
            step->EvTimer(TChildMultiStepGraphWindow::ReplayTimerId);
            PaintBoth(*step);
        }
        EXPECT_FALSE(Probe(*step).Running);
    }
}

}  // namespace
