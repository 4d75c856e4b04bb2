#include "data/DateTime.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr std::int64_t kDay = 86'400;
constexpr std::array<std::uint64_t, 10> kTens = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

unsigned DaysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ValidDate(std::int64_t year, unsigned month, unsigned day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Reads the text left to right; every read either takes what it wants or leaves the position.
class TCursor {
  public:
    explicit TCursor(std::string_view text) : Text(text) {}

    bool AtEnd() const { return At == Text.size(); }
    char Peek() const { return AtEnd() ? '\0' : Text[At]; }
    bool Take(char c) {
        if (Peek() != c) {
            return false;
        }
        ++At;
        return true;
    }
    // A run of minDigits to maxDigits digits, followed by no further digit.
    bool Digits(unsigned minDigits, unsigned maxDigits, std::uint64_t& value, unsigned& count) {
        std::size_t i = At;
        value = 0;
        while (i < Text.size() && IsDigit(Text[i]) && i - At < maxDigits) {
            value = value * 10 + static_cast<unsigned>(Text[i] - '0');
            ++i;
        }
        count = static_cast<unsigned>(i - At);
        if (count < minDigits || (i < Text.size() && IsDigit(Text[i]))) {
            return false;
        }
        At = i;
        return true;
    }
    bool Digits(unsigned minDigits, unsigned maxDigits, std::uint64_t& value) {
        unsigned count = 0;
        return Digits(minDigits, maxDigits, value, count);
    }
    std::size_t SkipBlanks() {
        const std::size_t from = At;
        while (Peek() == ' ' || Peek() == '\t') {
            ++At;
        }
        return At - from;
    }
    // A word, case aside.
    bool TakeWord(std::string_view word) {
        if (Text.size() - At < word.size()) {
            return false;
        }
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (Lower(Text[At + k]) != word[k]) {
                return false;
            }
        }
        At += word.size();
        return true;
    }
    std::size_t Position() const { return At; }
    void Rewind(std::size_t position) { At = position; }

  private:
    std::string_view Text;
    std::size_t At = 0;
};

// A token taken apart, before its fields are checked against a form.
struct TParts {
    TDateOrder Order = TDateOrder::None;
    bool HasDate = false;
    bool HasTime = false;
    std::int64_t Year = 0;
    std::uint64_t First = 0;  // ISO and Compact: the month; Slash and Dot: the first field
    std::uint64_t Second = 0;
    std::uint64_t Hour = 0, Minute = 0, Second60 = 0;
    std::uint64_t Fraction = 0;
    unsigned FractionDigits = 0;
    int Meridiem = 0;  // 1: AM, 2: PM
    bool HasOffset = false;
    std::int32_t Offset = 0;
};

std::int64_t FullYear(std::uint64_t year, unsigned digits) {
    if (digits == 2) {
        return static_cast<std::int64_t>(year < 69 ? 2000 + year : 1900 + year);
    }
    return static_cast<std::int64_t>(year);
}

bool ReadDate(TCursor& in, TParts& parts) {
    const std::size_t start = in.Position();
    std::uint64_t first = 0;
    unsigned firstDigits = 0;
    if (!in.Digits(1, 8, first, firstDigits)) {
        return false;
    }
    // Year first: ISO's dashes, or the slashes and dots some loggers write, 2026/12/25.
    if (firstDigits == 4 && (in.Peek() == '-' || in.Peek() == '/' || in.Peek() == '.')) {
        const char separator = in.Peek();
        in.Take(separator);
        std::uint64_t month = 0, day = 0;
        if (in.Digits(1, 2, month) && in.Take(separator) && in.Digits(1, 2, day)) {
            parts.Order = TDateOrder::Iso;
            parts.Year = static_cast<std::int64_t>(first);
            parts.First = month;
            parts.Second = day;
            return true;
        }
    } else if (firstDigits <= 2 && (in.Peek() == '/' || in.Peek() == '.')) {
        const char separator = in.Peek();
        in.Take(separator);
        std::uint64_t second = 0, year = 0;
        unsigned yearDigits = 0;
        if (in.Digits(1, 2, second) && in.Take(separator) && in.Digits(2, 4, year, yearDigits) &&
            yearDigits != 3) {
            parts.Order = separator == '/' ? TDateOrder::Slash : TDateOrder::Dot;
            parts.Year = FullYear(year, yearDigits);
            parts.First = first;
            parts.Second = second;
            return true;
        }
    } else if (firstDigits == 8 && in.AtEnd()) {
        parts.Order = TDateOrder::Compact;
        parts.Year = static_cast<std::int64_t>(first / 10'000);
        parts.First = first / 100 % 100;
        parts.Second = first % 100;
        return true;
    }
    in.Rewind(start);
    return false;
}

bool ReadTime(TCursor& in, TParts& parts) {
    if (!in.Digits(1, 2, parts.Hour) || !in.Take(':') || !in.Digits(2, 2, parts.Minute)) {
        return false;
    }
    if (in.Take(':')) {
        if (!in.Digits(2, 2, parts.Second60)) {
            return false;
        }
        if (in.Take('.') || in.Take(',')) {
            if (!in.Digits(1, 9, parts.Fraction, parts.FractionDigits)) {
                return false;
            }
        }
    }
    const std::size_t beforeMeridiem = in.Position();
    in.SkipBlanks();
    if (in.TakeWord("am")) {
        parts.Meridiem = 1;
    } else if (in.TakeWord("pm")) {
        parts.Meridiem = 2;
    } else {
        in.Rewind(beforeMeridiem);
    }
    const std::size_t beforeZone = in.Position();
    in.SkipBlanks();
    if (in.Take('Z') || in.Take('z')) {
        parts.HasOffset = true;
        return true;
    }
    const char sign = in.Peek();
    if (sign != '+' && sign != '-') {
        in.Rewind(beforeZone);
        return true;
    }
    in.Take(sign);
    std::uint64_t hours = 0, minutes = 0;
    unsigned digits = 0;
    if (!in.Digits(2, 4, hours, digits) || digits == 3) {
        return false;
    }
    if (digits == 4) {
        minutes = hours % 100;
        hours /= 100;
    } else if (in.Take(':') && !in.Digits(2, 2, minutes)) {
        return false;
    }
    if (hours > 18 || minutes > 59) {
        return false;
    }
    parts.HasOffset = true;
    parts.Offset =
        static_cast<std::int32_t>((hours * 3600 + minutes * 60)) * (sign == '-' ? -1 : 1);
    return true;
}

// The token's parts when it reads whole as a date, a date-time or a time of day.
std::optional<TParts> Split(std::string_view token) {
    TCursor in(token);
    TParts parts;
    parts.HasDate = ReadDate(in, parts);
    // After a date, a 'T' or blanks announce a time.
    const bool timeFollows =
        parts.HasDate && !in.AtEnd() && (in.Take('T') || in.Take('t') || in.SkipBlanks() > 0);
    if (parts.HasDate && !in.AtEnd() && !timeFollows) {
        return std::nullopt;
    }
    if (!in.AtEnd() || timeFollows) {
        parts.HasTime = ReadTime(in, parts);
        if (!parts.HasTime || !in.AtEnd()) {
            return std::nullopt;
        }
    }
    if (!parts.HasDate && !parts.HasTime) {
        return std::nullopt;
    }
    if (parts.HasTime) {
        const bool hourOk =
            parts.Meridiem == 0 ? parts.Hour < 24 : parts.Hour >= 1 && parts.Hour <= 12;
        if (!hourOk || parts.Minute > 59 || parts.Second60 > 60) {
            return std::nullopt;
        }
    }
    return parts;
}

// The date the parts give under the order, when it is one.
bool DateOf(const TParts& parts, bool monthFirst, std::int64_t& days) {
    std::uint64_t month = parts.First;
    std::uint64_t day = parts.Second;
    if ((parts.Order == TDateOrder::Slash || parts.Order == TDateOrder::Dot) && !monthFirst) {
        std::swap(month, day);
    }
    if (month > 12 || day > 31 ||
        !ValidDate(parts.Year, static_cast<unsigned>(month), static_cast<unsigned>(day))) {
        return false;
    }
    days = DaysFromCivil(parts.Year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return true;
}

std::int64_t SecondOfDay(const TParts& parts) {
    std::uint64_t hour = parts.Hour;
    if (parts.Meridiem != 0) {
        hour = hour % 12 + (parts.Meridiem == 2 ? 12 : 0);
    }
    return static_cast<std::int64_t>(hour * 3600 + parts.Minute * 60 + parts.Second60);
}

TDateValue ValueOf(const TParts& parts, std::int64_t days) {
    TDateValue value;
    const std::int64_t whole = days * kDay + SecondOfDay(parts) - parts.Offset;
    value.Seconds = static_cast<double>(whole);
    if (parts.FractionDigits != 0) {
        // The whole seconds are exact; the fraction rounds once, far below the sum's last bit.
        value.Seconds +=
            static_cast<double>(parts.Fraction) / static_cast<double>(kTens[parts.FractionDigits]);
    }
    value.HasOffset = parts.HasOffset;
    value.Offset = parts.Offset;
    value.FractionDigits = parts.FractionDigits;
    return value;
}

// A value taken apart in the offset given, rounded to `digits` fraction digits, or to the
// minute or the day.
struct TBroken {
    TCivilDate Date{};
    unsigned Hour = 0, Minute = 0, Second = 0;
    std::uint64_t Fraction = 0;
};

TBroken Broken(double seconds, std::int32_t offset, unsigned digits, std::int64_t roundTo = 1) {
    // Far beyond any calendar in use, and no NaN: what is shown stays a date.
    constexpr double kLimit = 1e14;
    double total = seconds + offset;
    total = std::isnan(total) ? 0.0 : total < -kLimit ? -kLimit : total > kLimit ? kLimit : total;
    std::int64_t whole = static_cast<std::int64_t>(std::floor(total));
    std::uint64_t fraction = 0;
    if (roundTo > 1) {
        whole = static_cast<std::int64_t>(std::floor((total + roundTo / 2) / roundTo)) * roundTo;
    } else {
        fraction = static_cast<std::uint64_t>(std::llround((total - static_cast<double>(whole)) *
                                                           static_cast<double>(kTens[digits])));
        if (fraction >= kTens[digits]) {
            fraction -= kTens[digits];
            ++whole;
        }
    }
    std::int64_t days = whole / kDay;
    std::int64_t rest = whole % kDay;
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    TBroken broken;
    broken.Date = CivilFromDays(days);
    broken.Hour = static_cast<unsigned>(rest / 3600);
    broken.Minute = static_cast<unsigned>(rest / 60 % 60);
    broken.Second = static_cast<unsigned>(rest % 60);
    broken.Fraction = fraction;
    return broken;
}

std::string Printed(const char* format, auto... values) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, values...);
    return std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

std::string DayMonthYear(const TCivilDate& date) {
    return Printed("%02u/%02u/%04lld", date.Day, date.Month, static_cast<long long>(date.Year));
}

unsigned DigitsOf(TTimePrecision precision) {
    switch (precision) {
        case TTimePrecision::Milliseconds:
            return 3;
        case TTimePrecision::Microseconds:
            return 6;
        case TTimePrecision::Nanoseconds:
            return 9;
        default:
            return 0;
    }
}

// A date alone is the day the value falls on, once a value a hair below midnight, as steps
// computed in doubles give, is taken as midnight.
constexpr unsigned kDayDigits = 6;

unsigned RoundedDigits(TTimePrecision precision) {
    return precision == TTimePrecision::Days ? kDayDigits : DigitsOf(precision);
}

std::int64_t RoundingOf(TTimePrecision precision) {
    return precision == TTimePrecision::Minutes ? 60 : 1;
}

std::string ClockText(const TBroken& broken, TTimePrecision precision) {
    std::string text = Printed("%02u:%02u", broken.Hour, broken.Minute);
    if (precision >= TTimePrecision::Seconds) {
        text += Printed(":%02u", broken.Second);
    }
    if (const unsigned digits = DigitsOf(precision); digits != 0) {
        text += Printed(",%0*llu", static_cast<int>(digits),
                        static_cast<unsigned long long>(broken.Fraction));
    }
    return text;
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years counted from March, so that the leap day ends the year; eras of 400 years.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<std::uint64_t>(year - era * 400);
    const std::uint64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::uint64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

TCivilDate CivilFromDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<std::uint64_t>(days - era * 146'097);
    const std::uint64_t yearOfEra =
        (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::uint64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::uint64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const auto month =
        static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return {year, month, day};
}

std::optional<TDateShape> DateShapeOf(std::string_view token) {
    const std::optional<TParts> parts = Split(token);
    if (!parts) {
        return std::nullopt;
    }
    std::int64_t days = 0;
    const bool either = parts->Order == TDateOrder::Slash || parts->Order == TDateOrder::Dot;
    if (parts->HasDate && !DateOf(*parts, false, days) && !(either && DateOf(*parts, true, days))) {
        return std::nullopt;
    }
    TDateShape shape;
    shape.Order = parts->Order;
    shape.HasDate = parts->HasDate;
    shape.HasTime = parts->HasTime;
    shape.Meridiem = parts->Meridiem != 0;
    shape.FirstAbove12 = either && parts->First > 12;
    shape.SecondAbove12 = either && parts->Second > 12;
    return shape;
}

const char* ReadIsoDateTime(const char* first, const char* last, TDateValue& value,
                            char separator) {
    const auto n = static_cast<std::size_t>(last - first);
    const auto* const t = reinterpret_cast<const unsigned char*>(first);
    if (n < 10 || t[4] != '-' || t[7] != '-') {
        return nullptr;
    }
    // Digits at fixed places: a byte that is none wraps to a value above 9.
    const auto digit = [t](std::size_t at) { return static_cast<unsigned>(t[at]) - '0'; };
    const auto two = [&](std::size_t at) { return digit(at) * 10 + digit(at + 1); };
    const auto digits = [&](std::initializer_list<std::size_t> places) {
        unsigned above = 0;
        for (const std::size_t at : places) {
            above |= static_cast<unsigned>(digit(at) > 9);
        }
        return above == 0;
    };
    if (n > 10 && digit(10) <= 9) {
        return nullptr;
    }
    // Rows in time order share their date: the last one's day is kept, per thread.
    thread_local unsigned char lastDate[10] = {};
    thread_local std::int64_t lastDays = 0;
    std::int64_t days = lastDays;
    if (std::memcmp(t, lastDate, sizeof lastDate) != 0) {
        if (!digits({0, 1, 2, 3, 5, 6, 8, 9})) {
            return nullptr;
        }
        const std::int64_t year = two(0) * 100 + two(2);
        const unsigned month = two(5);
        const unsigned day = two(8);
        if (!ValidDate(year, month, day)) {
            return nullptr;
        }
        days = DaysFromCivil(year, month, day);
        std::memcpy(lastDate, t, sizeof lastDate);
        lastDays = days;
    }
    TParts parts;
    std::size_t at = 10;
    const auto mark = [&](std::size_t place, char a, char b) {
        return (t[place] == a || t[place] == b) &&
               t[place] != static_cast<unsigned char>(separator);
    };
    if (n >= 19 && mark(10, 'T', ' ') && t[13] == ':' && t[16] == ':' &&
        digits({11, 12, 14, 15, 17, 18}) && (n == 19 || digit(19) > 9)) {
        parts.Hour = two(11);
        parts.Minute = two(14);
        parts.Second60 = two(17);
        if (parts.Hour > 23 || parts.Minute > 59 || parts.Second60 > 60) {
            return nullptr;
        }
        at = 19;
        if (at + 1 < n && mark(at, '.', ',') && digit(at + 1) <= 9) {
            const std::size_t from = ++at;
            while (at < n && at - from < 9 && digit(at) <= 9) {
                parts.Fraction = parts.Fraction * 10 + digit(at++);
            }
            parts.FractionDigits = static_cast<unsigned>(at - from);
            if (at < n && digit(at) <= 9) {
                return nullptr;
            }
        }
        if (at < n && t[at] == 'Z') {
            parts.HasOffset = true;
            ++at;
        }
    }
    value = ValueOf(parts, days);
    return first + at;
}

std::optional<TDateValue> ParseDateTime(std::string_view token, const TDateForm& form) {
    if (form.Order == TDateOrder::Iso) {
        TDateValue value;
        if (ReadIsoDateTime(token.data(), token.data() + token.size(), value) ==
            token.data() + token.size()) {
            return value;
        }
    }
    const std::optional<TParts> parts = Split(token);
    if (!parts || parts->Order != form.Order) {
        return std::nullopt;
    }
    std::int64_t days = 0;
    if (parts->HasDate && !DateOf(*parts, form.MonthFirst, days)) {
        return std::nullopt;
    }
    return ValueOf(*parts, days);
}

std::string FrenchDate(double seconds, std::int32_t offset) {
    return DayMonthYear(Broken(seconds, offset, kDayDigits).Date);
}

std::string FrenchTime(double seconds, TTimePrecision precision, std::int32_t offset) {
    return ClockText(Broken(seconds, offset, DigitsOf(precision), RoundingOf(precision)),
                     precision);
}

std::string FrenchDateTime(double seconds, TTimePrecision precision, std::int32_t offset) {
    const TBroken broken = Broken(seconds, offset, RoundedDigits(precision), RoundingOf(precision));
    if (precision == TTimePrecision::Days) {
        return DayMonthYear(broken.Date);
    }
    return DayMonthYear(broken.Date) + ' ' + ClockText(broken, precision);
}

std::string IsoDateTime(double seconds, bool date, bool time, unsigned fractionDigits,
                        std::optional<std::int32_t> offset) {
    fractionDigits = fractionDigits > 9 ? 9 : fractionDigits;
    const TBroken broken = Broken(seconds, offset.value_or(0), time ? fractionDigits : kDayDigits);
    std::string text;
    if (date) {
        text = Printed("%04lld-%02u-%02u", static_cast<long long>(broken.Date.Year),
                       broken.Date.Month, broken.Date.Day);
    }
    if (time) {
        if (date) {
            text += 'T';
        }
        text += Printed("%02u:%02u:%02u", broken.Hour, broken.Minute, broken.Second);
        if (fractionDigits != 0) {
            text += Printed(".%0*llu", static_cast<int>(fractionDigits),
                            static_cast<unsigned long long>(broken.Fraction));
        }
    }
    if (offset) {
        const std::int32_t magnitude = *offset < 0 ? -*offset : *offset;
        text += *offset == 0 ? std::string("Z")
                             : Printed("%c%02d:%02d", *offset < 0 ? '-' : '+', magnitude / 3600,
                                       magnitude / 60 % 60);
    }
    return text;
}

std::optional<double> ParseUserDateTime(std::string_view text, double reference,
                                        std::int32_t offset) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    const std::optional<TParts> parts = Split(text);
    if (!parts || parts->Order == TDateOrder::Compact) {
        return std::nullopt;
    }
    std::int64_t days = 0;
    if (parts->HasDate) {
        if (!DateOf(*parts, false, days)) {
            return std::nullopt;
        }
    } else {
        if (!std::isfinite(reference)) {
            return std::nullopt;
        }
        days = static_cast<std::int64_t>(std::floor((reference + offset) / kDay));
    }
    TParts local = *parts;
    // A zone typed by the user counts; otherwise the axis's own.
    if (!local.HasOffset) {
        local.Offset = offset;
    }
    return ValueOf(local, days).Seconds;
}
