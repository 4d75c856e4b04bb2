// Dates and times: every form read to the second since 1970 it stands for, and shown back in
// French order and in ISO 8601 at each precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "data/DateTime.h"

namespace {

constexpr std::int64_t kDay = 86'400;

// Seconds of a date and a time of day, as the test writes them, independently of the reader.
double At(std::int64_t year, unsigned month, unsigned day, int hour = 0, int minute = 0,
          int second = 0) {
    return static_cast<double>(DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 +
                               second);
}

TEST(DateTime, CivilDaysRoundTripOverCenturies) {
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11'017);
    EXPECT_EQ(DaysFromCivil(1969, 12, 31), -1);
    for (std::int64_t days = -800'000; days <= 800'000; days += 997) {
        const TCivilDate date = CivilFromDays(days);
        ASSERT_EQ(DaysFromCivil(date.Year, date.Month, date.Day), days) << date.Year;
    }
}

struct TParseCase {
    const char* Token;
    TDateForm Form;
    std::optional<double> Seconds;  // nothing: refused
    std::optional<std::int32_t> Offset = std::nullopt;
    unsigned FractionDigits = 0;
};

constexpr TDateForm kIso{TDateOrder::Iso, false};
constexpr TDateForm kDayFirst{TDateOrder::Slash, false};
constexpr TDateForm kMonthFirst{TDateOrder::Slash, true};
constexpr TDateForm kDots{TDateOrder::Dot, false};
constexpr TDateForm kCompact{TDateOrder::Compact, false};
constexpr TDateForm kClock{TDateOrder::None, false};

TEST(DateTime, EveryFormReadsToItsSeconds) {
    const TParseCase cases[] = {
        {"2026-12-25", kIso, At(2026, 12, 25)},
        {"2026-12-25T14:30:05", kIso, At(2026, 12, 25, 14, 30, 5)},
        {"2026-12-25 14:30", kIso, At(2026, 12, 25, 14, 30)},
        {"2026-1-5 7:05", kIso, At(2026, 1, 5, 7, 5)},
        {"2026-12-25t14:30:05", kIso, At(2026, 12, 25, 14, 30, 5)},
        {"2026-12-25T14:30:05.25", kIso, At(2026, 12, 25, 14, 30, 5) + 0.25, {}, 2},
        {"2026-12-25T14:30:05,5", kIso, At(2026, 12, 25, 14, 30, 5) + 0.5, {}, 1},
        {"2026-12-25T14:30:05.123456789", kIso, At(2026, 12, 25, 14, 30, 5) + 0.123456789, {}, 9},
        {"2026-12-25T14:30:05Z", kIso, At(2026, 12, 25, 14, 30, 5), 0},
        {"2026-12-25T14:30:05+02:00", kIso, At(2026, 12, 25, 12, 30, 5), 7200},
        {"2026-12-25T14:30:05-0530", kIso, At(2026, 12, 25, 20, 0, 5), -19800},
        {"2026-12-25T00:30:00+01", kIso, At(2026, 12, 24, 23, 30), 3600},
        {"2026-12-25 14:30:05 +02:00", kIso, At(2026, 12, 25, 12, 30, 5), 7200},
        {"2024-02-29", kIso, At(2024, 2, 29)},
        {"2026/12/25 14:30:05", kIso, At(2026, 12, 25, 14, 30, 5)},
        {"2026.1.5", kIso, At(2026, 1, 5)},
        {"2023-12-31T23:59:60", kIso, At(2024, 1, 1)},
        {"25/12/2026", kDayFirst, At(2026, 12, 25)},
        {"5/1/2026 07:05:09", kDayFirst, At(2026, 1, 5, 7, 5, 9)},
        {"25/12/26", kDayFirst, At(2026, 12, 25)},
        {"31/12/68", kDayFirst, At(2068, 12, 31)},
        {"01/01/69", kDayFirst, At(1969, 1, 1)},
        {"12/25/2026 02:30 PM", kMonthFirst, At(2026, 12, 25, 14, 30)},
        {"12/25/2026 12:15 am", kMonthFirst, At(2026, 12, 25, 0, 15)},
        {"12/25/2026 12:15 PM", kMonthFirst, At(2026, 12, 25, 12, 15)},
        {"25.12.2026 14:30:05,250", kDots, At(2026, 12, 25, 14, 30, 5) + 0.25, {}, 3},
        {"20261225", kCompact, At(2026, 12, 25)},
        {"14:30", kClock, 14 * 3600.0 + 30 * 60},
        {"14:30:05.5", kClock, 14 * 3600.0 + 30 * 60 + 5.5, {}, 1},
        {"2:30:05 pm", kClock, 14 * 3600.0 + 30 * 60 + 5},
        // Refused: impossible dates and times, another form, trailing words.
        {"2026-02-29", kIso, std::nullopt},
        {"2026-13-01", kIso, std::nullopt},
        {"2026-12-32", kIso, std::nullopt},
        {"2026-12-25T24:00", kIso, std::nullopt},
        {"2026-12-25T14:60", kIso, std::nullopt},
        {"2026-12-25T14:30:05.", kIso, std::nullopt},
        {"2026-12-25T14:30:05.1234567890", kIso, std::nullopt},
        {"2026-12-25T14:30:05+19:00", kIso, std::nullopt},
        {"2026-12-25T14:30:05Zx", kIso, std::nullopt},
        {"2026-12-25T", kIso, std::nullopt},
        {"25/12/2026", kMonthFirst, std::nullopt},
        {"25/12/2026", kIso, std::nullopt},
        {"13:30 PM", kClock, std::nullopt},
        {"0:30 AM", kClock, std::nullopt},
        {"2026", kIso, std::nullopt},
        {"2026/12-25", kIso, std::nullopt},
        {"1.5", kDots, std::nullopt},
        {"123456789", kCompact, std::nullopt},
        {"14:30", kIso, std::nullopt},
    };
    for (const TParseCase& c : cases) {
        SCOPED_TRACE(c.Token);
        const std::optional<TDateValue> value = ParseDateTime(c.Token, c.Form);
        if (value && !c.Seconds) {
            ADD_FAILURE() << "read as " << value->Seconds;
            continue;
        }
        ASSERT_EQ(value.has_value(), c.Seconds.has_value());
        if (!value) {
            continue;
        }
        EXPECT_EQ(value->Seconds, *c.Seconds);
        EXPECT_EQ(value->HasOffset, c.Offset.has_value());
        EXPECT_EQ(value->Offset, c.Offset.value_or(0));
        EXPECT_EQ(value->FractionDigits, c.FractionDigits);
    }
}

// The quick ISO path reads a form's start and says where it stops, as the loaders need.
TEST(DateTime, QuickIsoFormStopsWhereTheFormDoes) {
    const struct {
        const char* Text;
        int End;  // -1: not that form
    } cases[] = {
        {"2026-12-25,1.5", 10},
        {"2026-12-25T14:30:05.250Z;x", 24},
        {"2026-12-25 14:30:05 1.5", 19},
        {"2026-12-25 14:30 1.5", 10},  // no seconds: left to the general reading
        {"2026-12-251", -1},
        {"2026-02-30", -1},
        {"26-12-25", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string text = c.Text;
        TDateValue value;
        const char* end = ReadIsoDateTime(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(end == nullptr ? -1 : static_cast<int>(end - text.data()), c.End);
    }
}

TEST(DateTime, ShapesTellTheColumnItsForm) {
    const std::optional<TDateShape> dayFirst = DateShapeOf("25/12/2026");
    ASSERT_TRUE(dayFirst);
    EXPECT_TRUE(dayFirst->FirstAbove12 && !dayFirst->SecondAbove12);
    const std::optional<TDateShape> monthFirst = DateShapeOf("12/25/2026 1:00 PM");
    ASSERT_TRUE(monthFirst);
    EXPECT_TRUE(monthFirst->SecondAbove12 && monthFirst->Meridiem && monthFirst->HasTime);
    const std::optional<TDateShape> clock = DateShapeOf("14:30");
    ASSERT_TRUE(clock);
    EXPECT_TRUE(clock->HasTime && !clock->HasDate && clock->Order == TDateOrder::None);
    EXPECT_EQ(DateShapeOf("20261225")->Order, TDateOrder::Compact);
    EXPECT_FALSE(DateShapeOf("31/31/2026"));
    EXPECT_FALSE(DateShapeOf("12.5"));
    EXPECT_FALSE(DateShapeOf("NA"));
}

TEST(DateTime, FrenchTextsRoundToTheirPrecision) {
    const double t = At(2026, 12, 25, 14, 30, 5) + 0.25;
    EXPECT_EQ(FrenchDate(t), "25/12/2026");
    EXPECT_EQ(FrenchTime(t, TTimePrecision::Minutes), "14:30");
    EXPECT_EQ(FrenchTime(t, TTimePrecision::Seconds), "14:30:05");
    EXPECT_EQ(FrenchTime(t, TTimePrecision::Milliseconds), "14:30:05,250");
    EXPECT_EQ(FrenchTime(t, TTimePrecision::Microseconds), "14:30:05,250000");
    EXPECT_EQ(FrenchDateTime(t, TTimePrecision::Milliseconds), "25/12/2026 14:30:05,250");
    EXPECT_EQ(FrenchDateTime(t, TTimePrecision::Days), "25/12/2026");
    // Shown in an offset: the same instant two hours east.
    EXPECT_EQ(FrenchDateTime(t, TTimePrecision::Minutes, 7200), "25/12/2026 16:30");
    // Rounding carries into the minute, the hour, the day and the year.
    const double almost = At(2027, 1, 1) - 0.0004;
    EXPECT_EQ(FrenchDateTime(almost, TTimePrecision::Milliseconds), "01/01/2027 00:00:00,000");
    EXPECT_EQ(FrenchDateTime(At(2026, 12, 31, 23, 59, 31), TTimePrecision::Minutes),
              "01/01/2027 00:00");
    // A date alone is the day the value falls on, a step a hair below midnight the next one.
    EXPECT_EQ(FrenchDate(At(2026, 12, 25, 23, 59)), "25/12/2026");
    EXPECT_EQ(FrenchDate(At(2026, 12, 26) - 2e-7), "26/12/2026");
    EXPECT_EQ(FrenchDate(At(1969, 7, 20, 20, 17)), "20/07/1969");
}

TEST(DateTime, IsoTextsKeepTheFilesPartsAndOffset) {
    const double t = At(2026, 12, 25, 14, 30, 5) + 0.25;
    EXPECT_EQ(IsoDateTime(t, true, true, 0, std::nullopt), "2026-12-25T14:30:05");
    EXPECT_EQ(IsoDateTime(t, true, true, 3, std::nullopt), "2026-12-25T14:30:05.250");
    EXPECT_EQ(IsoDateTime(t, true, true, 0, 7200), "2026-12-25T16:30:05+02:00");
    EXPECT_EQ(IsoDateTime(t, true, true, 0, -19800), "2026-12-25T09:00:05-05:30");
    EXPECT_EQ(IsoDateTime(t, true, true, 0, 0), "2026-12-25T14:30:05Z");
    EXPECT_EQ(IsoDateTime(t, true, false, 0, std::nullopt), "2026-12-25");
    EXPECT_EQ(IsoDateTime(14 * 3600.0 + 5.5, false, true, 1, std::nullopt), "14:00:05.5");
    // Microseconds stay exact over centuries.
    const double far = At(2200, 1, 1, 0, 0, 0) + 0.000001;
    EXPECT_EQ(IsoDateTime(far, true, true, 6, std::nullopt), "2200-01-01T00:00:00.000001");
    const double early = At(1750, 1, 1, 0, 0, 0) + 0.000001;
    EXPECT_EQ(IsoDateTime(early, true, true, 6, std::nullopt), "1750-01-01T00:00:00.000001");
}

TEST(DateTime, UsersTextsForADateAxis) {
    const double reference = At(2026, 12, 25, 8);
    const struct {
        const char* Text;
        std::int32_t Offset;
        std::optional<double> Seconds;
    } cases[] = {
        {"25/12/2026", 0, At(2026, 12, 25)},
        {" 25/12/2026 14:30 ", 0, At(2026, 12, 25, 14, 30)},
        {"25/12/2026 14:30:05,250", 0, At(2026, 12, 25, 14, 30, 5) + 0.25},
        {"25/12/26 14:30", 0, At(2026, 12, 25, 14, 30)},
        {"25.12.2026", 0, At(2026, 12, 25)},
        {"2026-12-25T14:30", 0, At(2026, 12, 25, 14, 30)},
        {"14:30:05", 0, At(2026, 12, 25, 14, 30, 5)},
        // Typed in the axis's offset, two hours east: the instant two hours earlier.
        {"25/12/2026 14:30", 7200, At(2026, 12, 25, 12, 30)},
        {"25/12/2026 14:30+00:00", 7200, At(2026, 12, 25, 14, 30)},
        {"12/25/2026", 0, std::nullopt},
        {"20261225", 0, std::nullopt},
        {"demain", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"25/12/2026 25:00", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseUserDateTime(c.Text, reference, c.Offset), c.Seconds);
    }
    EXPECT_FALSE(ParseUserDateTime("14:30", std::nan(""), 0));
}

}  // namespace
