// Dates and times as the columns hold them: seconds since 1970-01-01 00:00 UTC in a double. A
// value written without a zone is taken as written (as if it were UTC), so that it shows as
// written; one written with an offset is placed on the common time line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
struct TCivilDate {
    std::int64_t Year;
    unsigned Month;  // 1 to 12
    unsigned Day;    // 1 to 31
};
TCivilDate CivilFromDays(std::int64_t days);

// How a column writes its dates, as the sniffer found it from its first values.
enum class TDateOrder : std::uint8_t {
    None,     // a time of day alone
    Iso,      // 2026-12-25, and the same year first with slashes or dots
    Slash,    // 25/12/2026, 25/12/26
    Dot,      // 25.12.2026
    Compact,  // 20261225
};

struct TDateForm {
    TDateOrder Order = TDateOrder::None;
    bool MonthFirst = false;  // Slash and Dot: 12/25/2026
    friend bool operator==(const TDateForm&, const TDateForm&) = default;
};

// What one token shows of its form, for the sniffer to settle a column's form on.
struct TDateShape {
    TDateOrder Order = TDateOrder::None;
    bool HasDate = false;
    bool HasTime = false;
    bool Meridiem = false;       // AM or PM
    bool FirstAbove12 = false;   // Slash and Dot: the first field cannot be a month
    bool SecondAbove12 = false;  // nor the second
};

// The shape of a date, date-time or time of day, or nothing when the token is none.
std::optional<TDateShape> DateShapeOf(std::string_view token);

struct TDateValue {
    double Seconds = 0.0;  // since 1970-01-01 UTC; a time alone: since midnight
    bool HasOffset = false;
    std::int32_t Offset = 0;  // seconds east of UTC, when the token gives one
    unsigned FractionDigits = 0;
};

// Reads a token of the given form: the date (when the form has one) then, after a 'T' or
// blanks, a time of day "14:30", "14:30:05", "14:30:05.250" (or ",250", down to nanoseconds),
// then an optional AM or PM and an optional zone "Z", "+02:00", "+0200" or "+02". A form with
// a date also takes a date alone; Order None takes a time of day alone. Two-digit years are
// 1969 to 2068.
std::optional<TDateValue> ParseDateTime(std::string_view token, const TDateForm& form);

// The quick ISO form at first, "2026-12-25" or "2026-12-25T14:30:05.250Z" (a 'T' or one blank,
// a fraction of '.' or ',', an optional 'Z'), read up to where it stops, a `separator` byte
// ending it; what ParseDateTime gives for it. Returns the end, or nullptr when the bytes do not
// start with that form.
const char* ReadIsoDateTime(const char* first, const char* last, TDateValue& value,
                            char separator = '\0');

// How finely a value is shown.
enum class TTimePrecision : std::uint8_t {
    Days,
    Minutes,
    Seconds,
    Milliseconds,
    Microseconds,
    Nanoseconds,
};

// French order for display, the value shown in the given offset (seconds east of UTC) and
// rounded to the precision: "25/12/2026", "14:30", "14:30:05", "14:30:05,250".
std::string FrenchDate(double seconds, std::int32_t offset = 0);
std::string FrenchTime(double seconds, TTimePrecision precision, std::int32_t offset = 0);
// Both, "25/12/2026 14:30:05,250"; the date alone for Days.
std::string FrenchDateTime(double seconds, TTimePrecision precision, std::int32_t offset = 0);

// ISO 8601, for --info and files: "2026-12-25T14:30:05.250+01:00". The date and the time as
// the column has them, the time with fractionDigits digits (0 to 9); the offset when given.
std::string IsoDateTime(double seconds, bool date, bool time, unsigned fractionDigits,
                        std::optional<std::int32_t> offset);

// What a user types for a bound of a date axis, in French order or ISO 8601: "25/12/2026",
// "25/12/2026 14:30", "25/12/2026 14:30:05,250", "2026-12-25T14:30", or a time of day alone,
// "14:30:05", taken on the day of `reference`. Read in the given offset; nothing when the text
// is not a date or a time.
std::optional<double> ParseUserDateTime(std::string_view text, double reference,
                                        std::int32_t offset = 0);
