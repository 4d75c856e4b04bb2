// The plot mapping on its own, without a window: pixels to data and back, for views the window
// tests do not lay out this way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "graph/PlotMapping.h"

namespace {

// Every client pixel, and pixels well into the margins and beyond, reads data that maps back to
// it within the two pixels that the three truncations toward zero (the corner, the window
// origin, the value) may lose between them. The views far from zero keep the doubles dense
// enough for a pixel to have a value of its own.
TEST(PlotMapping, PixelsReadDataThatMapsBackToThem) {
    struct TCase {
        const char* What;
        TView View;
        int Width, Height;
    };
    const TCase cases[] = {
        {"plain", {0, 0, 4, 4}, 300, 200},
        {"reversed", {4, 3, -2, -1}, 300, 200},
        {"zero wide", {3, -2, 3, -2}, 257, 131},
        {"far from zero", {1e12, -3e9, 1e12 + 4, -3e9 + 8}, 300, 200},
        {"far from zero, reversed", {-7e9, 5e8, -7e9 - 3, 5e8 - 1}, 640, 480},
        {"tiny", {1e-9, 2e-9, 1.5e-9, 2.5e-9}, 300, 200},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TPlotMapping mapping(c.View, c.Width, c.Height);
        const TPoint origin = mapping.Origin();
        for (int px = -c.Width; px <= 2 * c.Width; px += 7) {
            for (int py = -c.Height; py <= 2 * c.Height; py += 5) {
                double x = 0, y = 0;
                ASSERT_TRUE(mapping.ToWorld({px, py}, x, y));
                const TPoint back = mapping.ToLogical(x, y);
                EXPECT_LE(std::abs(back.x - origin.x - px), 2) << px << "," << py;
                EXPECT_LE(std::abs(back.y - origin.y - py), 2) << px << "," << py;
            }
        }
    }
}

// A scrolled view keeps the scales it was given: its corner takes the corner's place, and one
// data unit still spans the given pixels.
TEST(PlotMapping, KeptScalesPlaceTheScrolledView) {
    const TView view{200, 100, 400, 300};
    const TPlotMapping mapping(view, 300, 200, {0.5, -0.25});
    EXPECT_EQ(mapping.Scales(), (TPlotScales{0.5, -0.25}));
    const TPoint origin = mapping.Origin();
    const TPoint corner = mapping.ToLogical(view.XMin, view.YMin);
    EXPECT_EQ((TPoint{corner.x - origin.x, corner.y - origin.y}), (TPoint{54, 170}));
    double x = 0, y = 0;
    ASSERT_TRUE(mapping.ToWorld({64, 160}, x, y));
    EXPECT_EQ(x, 220);
    EXPECT_EQ(y, 140);
}

// The client pixel of a value by the rule every picture follows: the value times its scale
// truncated toward zero, less the window origin, itself the corner's truncated coordinate less
// the margin, truncated toward zero. Worked in 64 bits, where every number of these views is
// exact.
int RulePixel(double value, double min, double scale, double margin, double pixels = 0) {
    const auto trunc = [](double v) { return static_cast<std::int64_t>(std::trunc(v)); };
    const std::int64_t origin = trunc(static_cast<double>(trunc(min * scale)) - margin);
    return static_cast<int>(trunc(value * scale + pixels) - origin);
}

// Near zero and far from it, on either side, the corner, the graduations, the label and tick
// offsets and the samples land where the rule puts them. The client size is a new window's, so
// that 18 % of its width falls between two pixels.
TEST(PlotMapping, ViewsNearAndFarFromZeroFollowTheTruncationRule) {
    constexpr int W = 292, H = 172;
    const TView views[] = {
        {0, 0, 4, 4},
        {1e7, 0, 1e7 + 4, 4},
        {1e9, 0, 1e9 + 4, 4},
        {0, -100000004, 4, -100000000},
        {-1e9 - 4, 1e7, -1e9, 1e7 + 4},
        {1e9, -100000004, 1e9 + 4, -100000000},
    };
    for (const TView& view : views) {
        SCOPED_TRACE(testing::Message()
                     << view.XMin << ".." << view.XMax << " x " << view.YMin << ".." << view.YMax);
        const TPlotMapping mapping(view, W, H);
        const TPlotScales scales = mapping.Scales();
        const TPoint origin = mapping.Origin();
        const TLogicalMapping& map = mapping.Picture().Logical;
        for (int i = 0; i <= 16; ++i) {
            const double x = view.XMin + (view.XMax - view.XMin) * i / 16;
            const double y = view.YMin + (view.YMax - view.YMin) * i / 16;
            EXPECT_EQ(map.X(x) - origin.x, RulePixel(x, view.XMin, scales.X, 0.18 * W)) << i;
            EXPECT_EQ(map.Y(y) - origin.y, RulePixel(y, view.YMin, scales.Y, 0.85 * H)) << i;
            EXPECT_EQ(map.X(x, -6) - origin.x, RulePixel(x, view.XMin, scales.X, 0.18 * W, -6));
            EXPECT_EQ(map.Y(y, -8) - origin.y, RulePixel(y, view.YMin, scales.Y, 0.85 * H, -8));
        }
    }
    // 18 % of 292 is 52.56: the corner's column is 52 at zero, where the origin is truncated up,
    // and 53 far on the positive side, where it is truncated down.
    const auto cornerColumn = [](const TView& view) {
        const TPlotMapping mapping(view, W, H);
        return mapping.Picture().X(view.XMin) - mapping.Origin().x;
    };
    EXPECT_EQ(cornerColumn({0, 0, 4, 4}), 52);
    EXPECT_EQ(cornerColumn({1e7, 0, 1e7 + 4, 4}), 53);
}

// A left margin asked wider than the layout's moves the view's left edge to it, up to half the
// plot's width more, and keeps its right edge where the layout puts it; pixels still read data
// that map back to them.
TEST(PlotMapping, AWiderLeftMarginNarrowsThePlotFromTheLeft) {
    struct TCase {
        int Room;
        int Left;  // the corner's column
    };
    const TCase cases[] = {{0, 54}, {54, 54}, {80, 80}, {154, 154}, {1000, 154}};
    const TView view{0, 0, 5, 4};
    const TPlotScales layout = TPlotMapping(view, 300, 200).Scales();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Room);
        const TPlotMapping mapping(view, 300, 200, layout, {}, c.Room);
        const TPoint origin = mapping.Origin();
        EXPECT_EQ(mapping.ToLogical(0, 0).x - origin.x, c.Left);
        EXPECT_EQ(mapping.ToLogical(5, 0).x - origin.x, 254);
        EXPECT_EQ(mapping.PlotWidth(), 254 - c.Left);
        EXPECT_EQ(mapping.Scales().Y, layout.Y);
        for (int px = 0; px < 300; px += 7) {
            double x = 0, y = 0;
            ASSERT_TRUE(mapping.ToWorld({px, 100}, x, y));
            EXPECT_LE(std::abs(mapping.ToLogical(x, y).x - origin.x - px), 2) << px;
        }
    }
}

}  // namespace
