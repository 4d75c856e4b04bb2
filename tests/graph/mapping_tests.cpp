// The plot mapping on its own, without a window: pixels to data and back, for views the window
// tests do not lay out this way.
#include <gtest/gtest.h>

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

}  // namespace
