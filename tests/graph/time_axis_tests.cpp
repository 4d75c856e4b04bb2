// Axes of dates: the graduations and labels of views from a millisecond to fifty years at a few
// plot sizes, the full view's rounding, and the texts of the read-outs and the scales dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "data/DateTime.h"
#include "graph/TimeAxis.h"

namespace {

double At(std::int64_t year, unsigned month, unsigned day, int hour = 0, int minute = 0,
          double second = 0) {
    return static_cast<double>(DaysFromCivil(year, month, day) * 86'400 + hour * 3600 +
                               minute * 60) +
           second;
}

// Six pixels a character, lines thirteen pixels high: the labels' room without a font.
using TLayout = TLabelRoom::TLayout;
const TLabelRoom DatesBelow{[](std::string_view text) { return 6.0 * double(text.size()); }, 13,
                            TLayout::DatesBelow};
const TLabelRoom Across{DatesBelow.Width, 13, TLayout::Across};
const TLabelRoom Upwards{DatesBelow.Width, 13, TLayout::Upwards};

// The labels as one text: "14:30 [25/12/2026] | 14:35 | ...".
std::string Labels(const std::vector<TTimeTick>& ticks) {
    std::string text;
    for (const TTimeTick& tick : ticks) {
        text += (text.empty() ? "" : " | ") + tick.Text;
        if (!tick.Date.empty()) {
            text += " [" + tick.Date + "]";
        }
    }
    return text;
}

constexpr double kMinute = 60, kHour = 3600, kDay = 86'400, kYear = 365.25 * kDay;

// Views from 14:30:05,250 on Christmas 2026, on plots of 200, 426 and 800 pixels (the default
// window, 640 and 1200 pixels wide).
TEST(TimeAxis, ViewsFromAMillisecondToFiftyYearsTakeTheFinestStepThatFits) {
    const double start = At(2026, 12, 25, 14, 30, 5.25);
    const struct {
        double Width;
        int Pixels;
        const char* Labels;
    } cases[] = {
        {1e-3, 200, "14:30:05,250 [25/12/2026] | 14:30:05,251"},
        {1e-3, 426, "14:30:05,250000 [25/12/2026] | 14:30:05,250500 | 14:30:05,251000"},
        {1e-2, 200, "14:30:05,250 [25/12/2026] | 14:30:05,255 | 14:30:05,260"},
        {1, 200, "14:30:05,500 [25/12/2026] | 14:30:06,000"},
        {1, 800,
         "14:30:05,400 [25/12/2026] | 14:30:05,600 | 14:30:05,800 | 14:30:06,000 | "
         "14:30:06,200"},
        {10, 426, "14:30:06 [25/12/2026] | 14:30:08 | 14:30:10 | 14:30:12 | 14:30:14"},
        {kMinute, 200, "14:30:30 [25/12/2026] | 14:31:00"},
        {10 * kMinute, 200, "14:35 [25/12/2026] | 14:40"},
        {kHour, 200, "14:45 [25/12/2026] | 15:00 | 15:15 | 15:30"},
        {kHour, 426, "14:40 [25/12/2026] | 14:50 | 15:00 | 15:10 | 15:20 | 15:30"},
        {6 * kHour, 200, "15:00 [25/12/2026] | 18:00"},
        // The date where it changes, under midnight.
        {kDay, 426,
         "15:00 [25/12/2026] | 18:00 | 21:00 | 00:00 [26/12/2026] | 03:00 | 06:00 | 09:00 | "
         "12:00"},
        {7 * kDay, 426, "27/12/2026 | 29/12/2026 | 31/12/2026"},
        // Weeks from Mondays, across the new year.
        {30 * kDay, 426, "28/12/2026 | 04/01/2027 | 11/01/2027 | 18/01/2027"},
        {kYear, 426, "01/01/2027 | 01/04/2027 | 01/07/2027 | 01/10/2027"},
        {5 * kYear, 200, "2027 | 2028 | 2029 | 2030 | 2031"},
        {50 * kYear, 200, "2030 | 2040 | 2050 | 2060 | 2070"},
        {50 * kYear, 800, "2030 | 2035 | 2040 | 2045 | 2050 | 2055 | 2060 | 2065 | 2070 | 2075"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " s on " + std::to_string(c.Pixels) + " px");
        const TTimeTicks ticks =
            TimeTicks(start, start + c.Width, c.Pixels / c.Width, {}, DatesBelow);
        EXPECT_EQ(Labels(ticks.Ticks), c.Labels);
        for (const TTimeTick& tick : ticks.Ticks) {
            EXPECT_GE(tick.Value, start);
            EXPECT_LE(tick.Value, start + c.Width);
        }
    }
}

// Where the picture has no room for a line of dates, a date goes before its time on the line:
// the wider label takes coarser steps.
TEST(TimeAxis, DatesBeforeTheirTimesTakeTheRoomOfBoth) {
    const double start = At(2026, 12, 25, 14, 30, 5.25);
    const TTimeTicks hour = TimeTicks(start, start + kHour, 426 / kHour, {}, Across);
    EXPECT_EQ(Labels(hour.Ticks), "15:00 [25/12/2026] | 15:30");
    EXPECT_EQ(LabelLine(hour.Ticks.front()), "25/12/2026 15:00");
    EXPECT_EQ(LabelLine(hour.Ticks.back()), "15:30");
    // Steps of a day or more write no date apart: their labels are the same either way.
    const TTimeTicks year = TimeTicks(start, start + kYear, 426 / kYear, {}, Across);
    EXPECT_EQ(Labels(year.Ticks), "01/01/2027 | 01/04/2027 | 01/07/2027 | 01/10/2027");
}

// The same view reversed, or on a vertical axis where a date line makes a label two lines high.
TEST(TimeAxis, ReversedAndVerticalAxesKeepTheirLabelsApart) {
    const double start = At(2026, 12, 25, 22);
    // Upwards, 200 pixels for four hours: half-hour steps leave 25 pixels, less than the two
    // lines (26) and the gap of the label dated at midnight; hourly steps fit.
    const TTimeTicks up = TimeTicks(start, start + 4 * kHour, 200 / (4 * kHour), {}, Upwards);
    EXPECT_EQ(Labels(up.Ticks), "22:00 [25/12/2026] | 23:00 | 00:00 [26/12/2026] | 01:00 | 02:00");
    // Reversed, the labels run the other way and are placed from the view's first bound.
    const TTimeTicks reversed = TimeTicks(start + 4 * kHour, start, -426 / (4 * kHour), {}, Across);
    const TTimeTicks forward = TimeTicks(start, start + 4 * kHour, 426 / (4 * kHour), {}, Across);
    EXPECT_EQ(reversed.Step, forward.Step);
    EXPECT_EQ(Labels(reversed.Ticks), Labels(forward.Ticks));
}

// Shown in the file's offset: the graduations fall on the hours of that clock, the machine's time
// zone changes nothing.
TEST(TimeAxis, GraduationsFollowTheFilesOffsetAndNeverTheMachinesZone) {
    const double start = At(2026, 12, 25, 12, 30);  // UTC
    const TTimeAxis east{5 * 3600 + 1800};          // +05:30
    const auto ticks = [&] { return TimeTicks(start, start + kDay, 426 / kDay, east, DatesBelow); };
    const TTimeTicks shown = ticks();
    ASSERT_FALSE(shown.Ticks.empty());
    EXPECT_EQ(shown.Ticks.front().Text, "18:00");
    EXPECT_EQ(shown.Ticks.front().Date, "25/12/2026");
    EXPECT_EQ(shown.Ticks.front().Value, At(2026, 12, 25, 12, 30));
    const char* const previous = std::getenv("TZ");
    const std::string kept = previous ? previous : "";
    for (const char* zone : {"America/Los_Angeles", "Asia/Tokyo", "UTC"}) {
        setenv("TZ", zone, 1);
        tzset();
        const TTimeTicks again = ticks();
        EXPECT_EQ(again.Ticks, shown.Ticks) << zone;
    }
    if (previous) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(TimeAxis, BoundsWithoutACalendarGiveNoGraduations) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(TimeTicks(0, inf, 1, {}, Across).Ticks.empty());
    EXPECT_TRUE(TimeTicks(std::nan(""), 10, 1, {}, Across).Ticks.empty());
    EXPECT_TRUE(TimeTicks(0, 10, 0, {}, Across).Ticks.empty());
    EXPECT_TRUE(TimeTicks(1e15, 2e15, 200 / 1e15, {}, Across).Ticks.empty());
    // A view from far beyond the calendar into it is graduated where the calendar is.
    const TTimeTicks edge = TimeTicks(-1e300, At(1970, 1, 1), 200 / 1e300, {}, Across);
    for (const TTimeTick& tick : edge.Ticks) {
        EXPECT_LE(tick.Value, At(1970, 1, 1));
    }
}

TEST(TimeAxis, FullViewsAreRoundedOutToTheStepAQuarterOfThemCallsFor) {
    const struct {
        const char* What;
        double Low, High;
        TTimeAxis Axis;
        double RoundedLow, RoundedHigh;
    } cases[] = {
        {"hours",
         At(2026, 12, 25, 14, 3, 17),
         At(2026, 12, 25, 16, 47, 52),
         {},
         At(2026, 12, 25, 14),
         At(2026, 12, 25, 17)},
        {"on the step already",
         At(2026, 12, 25),
         At(2026, 12, 26),
         {},
         At(2026, 12, 25),
         At(2026, 12, 26)},
        {"days", At(2026, 12, 25, 7), At(2026, 12, 28, 9), {}, At(2026, 12, 25), At(2026, 12, 29)},
        {"years", At(2016, 3, 1), At(2026, 12, 25), {}, At(2015, 1, 1), At(2030, 1, 1)},
        {"milliseconds",
         At(2026, 12, 25, 14, 30, 5.25),
         At(2026, 12, 25, 14, 30, 5.2517),
         {},
         At(2026, 12, 25, 14, 30, 5.25),
         At(2026, 12, 25, 14, 30, 5.252)},
        {"one instant",
         At(2026, 12, 25, 14, 30, 5.25),
         At(2026, 12, 25, 14, 30, 5.25),
         {},
         At(2026, 12, 25, 14, 30, 5),
         At(2026, 12, 25, 14, 30, 6)},
        {"one whole second",
         At(2026, 12, 25, 14, 30, 5),
         At(2026, 12, 25, 14, 30, 5),
         {},
         At(2026, 12, 25, 14, 30, 5),
         At(2026, 12, 25, 14, 30, 6)},
        // Midnight of the file's clock, two hours east of UTC.
        {"in an offset",
         At(2026, 12, 25, 7),
         At(2026, 12, 28, 9),
         {7200},
         At(2026, 12, 24, 22),
         At(2026, 12, 28, 22)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        double low = c.Low, high = c.High;
        RoundOutTimeRange(low, high, c.Axis);
        EXPECT_DOUBLE_EQ(low, c.RoundedLow);
        EXPECT_DOUBLE_EQ(high, c.RoundedHigh);
    }
    double low = -1e300, high = 1e300;
    RoundOutTimeRange(low, high, {});
    EXPECT_EQ(low, -1e300);
    EXPECT_EQ(high, 1e300);
}

TEST(TimeAxis, ReadOutsAreToTheMillisecondOrAsFineAsTheFile) {
    const double t = At(2026, 12, 25, 14, 30, 5.25);
    EXPECT_EQ(ReadOutDateTime(t, {}), "25/12/2026 14:30:05,250");
    EXPECT_EQ(ReadOutDateTime(t, {3600, 3}), "25/12/2026 15:30:05,250");
    EXPECT_EQ(ReadOutDateTime(t, {0, 6}), "25/12/2026 14:30:05,250000");
    EXPECT_EQ(ReadOutDateTime(t, {0, 9}), "25/12/2026 14:30:05,250000000");
}

// The scales dialog shows each bound in the coarsest form that keeps it, and reads back what it
// shows.
TEST(TimeAxis, ScaleBoundsShowAsCoarselyAsTheyAllowAndReadBack) {
    const struct {
        double Bound, Width;
        TTimeAxis Axis;
        const char* Text;
    } cases[] = {
        {At(2026, 12, 25), 10 * kDay, {}, "25/12/2026"},
        {At(2026, 12, 25, 14, 30), kDay, {}, "25/12/2026 14:30"},
        {At(2026, 12, 25, 14, 30, 5), kDay, {}, "25/12/2026 14:30:05"},
        {At(2026, 12, 25, 14, 30, 5.25), kHour, {}, "25/12/2026 14:30:05,250"},
        // A zoom's bound, rounded within a hundred-thousandth of the view: to the second for a
        // view of a day.
        {At(2026, 12, 25, 14, 30, 5.3), kDay, {}, "25/12/2026 14:30:05"},
        {At(2026, 12, 25, 23, 59, 59.9), 100 * kDay, {}, "26/12/2026"},
        {At(1970, 1, 1, 0, 0, 1e-7), 1e-6, {}, "01/01/1970 00:00:00,000000100"},
        {At(2026, 12, 24, 22), kDay, {7200}, "25/12/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string text = BoundText(c.Bound, c.Width, c.Axis);
        EXPECT_EQ(text, c.Text);
        const std::optional<double> read = ReadBoundText(text, c.Bound, c.Axis);
        ASSERT_TRUE(read);
        EXPECT_NEAR(*read, c.Bound, c.Width * 1e-5);
    }
    // A time alone is on the day of the bound it replaces, in the axis's clock.
    EXPECT_EQ(ReadBoundText("08:15", At(2026, 12, 24, 23), {7200}), At(2026, 12, 25, 6, 15));
    EXPECT_FALSE(ReadBoundText("32/12/2026", 0, {}));
    EXPECT_FALSE(ReadBoundText("1798209005", 0, {}));
}

}  // namespace
