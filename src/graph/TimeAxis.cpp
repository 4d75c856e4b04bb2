#include "graph/TimeAxis.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <initializer_list>

namespace {

using namespace std::chrono;
using TUnit = TTimeStep::TUnit;

constexpr std::int64_t kDay = 86'400;
constexpr std::int64_t kWeek = 7 * kDay;
constexpr std::int64_t kBillion = 1'000'000'000;

// The steps, finest first: 1, 2 and 5 times a power of ten of nanoseconds up to half a second,
// then the steps of a clock and of a calendar.
constexpr std::array<TTimeStep, 63> kSteps = [] {
    std::array<TTimeStep, 63> steps{};
    std::size_t n = 0;
    for (std::int64_t power = 1; power < kBillion; power *= 10) {
        for (const std::int64_t factor : std::initializer_list<std::int64_t>{1, 2, 5}) {
            steps[n++] = {TUnit::Nanoseconds, factor * power};
        }
    }
    for (const std::int64_t seconds :
         std::initializer_list<std::int64_t>{1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800,
                                             3600, 3 * 3600, 6 * 3600, 12 * 3600, kDay, 2 * kDay}) {
        steps[n++] = {TUnit::Seconds, seconds};
    }
    for (const std::int64_t weeks : std::initializer_list<std::int64_t>{1, 2}) {
        steps[n++] = {TUnit::Weeks, weeks};
    }
    for (const std::int64_t months : std::initializer_list<std::int64_t>{1, 3, 6}) {
        steps[n++] = {TUnit::Months, months};
    }
    for (const std::int64_t years : std::initializer_list<std::int64_t>{
             1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000}) {
        steps[n++] = {TUnit::Years, years};
    }
    return steps;
}();

// A step's length in seconds, months and years at their mean length.
double Length(const TTimeStep& step) {
    const auto count = static_cast<double>(step.Count);
    switch (step.Unit) {
        case TUnit::Nanoseconds:
            return count * 1e-9;
        case TUnit::Seconds:
            return count;
        case TUnit::Weeks:
            return count * kWeek;
        case TUnit::Months:
            return count * 2'629'746.0;
        case TUnit::Years:
            return count * 31'556'952.0;
    }
    return count;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

std::int64_t SecondsOf(const sys_days& day) {
    return static_cast<std::int64_t>(day.time_since_epoch().count()) * kDay;
}

// The years graduated, in the axis's offset: far enough within the calendar's that a step of the
// largest taken from either end stays in it.
const double kFirstSecond = static_cast<double>(SecondsOf(year(-20000) / January / 1));
const double kEndSecond = static_cast<double>(SecondsOf(year(20000) / December / 31) + kDay);

// Weeks start on Mondays, counted from the first Monday of 1970.
const std::int64_t kFirstMonday = SecondsOf(1970y / January / Monday[1]);

// A graduation in the axis's offset: Whole seconds and Part nanoseconds under a second, Whole
// seconds from 1970 for seconds and weeks, Whole months from year 0 for months, a year for years.
struct TMark {
    std::int64_t Whole = 0;
    std::int64_t Part = 0;
};

year_month_day DateOf(double local) {
    return year_month_day(sys_days(days(static_cast<int>(std::floor(local / kDay)))));
}

double LocalOf(const TTimeStep& step, const TMark& mark) {
    switch (step.Unit) {
        case TUnit::Nanoseconds:
            return static_cast<double>(mark.Whole) + static_cast<double>(mark.Part) * 1e-9;
        case TUnit::Seconds:
        case TUnit::Weeks:
            return static_cast<double>(mark.Whole);
        case TUnit::Months: {
            const std::int64_t y = FloorDiv(mark.Whole, 12);
            const auto m = static_cast<unsigned>(mark.Whole - y * 12 + 1);
            return static_cast<double>(SecondsOf(year(static_cast<int>(y)) / month(m) / 1));
        }
        case TUnit::Years:
            return static_cast<double>(SecondsOf(year(static_cast<int>(mark.Whole)) / January / 1));
    }
    return 0;
}

// The graduation at or before `local`, which lies within the calendar's years.
TMark Floor(const TTimeStep& step, double local) {
    switch (step.Unit) {
        case TUnit::Nanoseconds: {
            TMark mark{static_cast<std::int64_t>(std::floor(local)), 0};
            const double nanos = (local - static_cast<double>(mark.Whole)) * 1e9;
            mark.Part =
                static_cast<std::int64_t>(std::floor(nanos / static_cast<double>(step.Count))) *
                step.Count;
            if (mark.Part >= kBillion) {
                ++mark.Whole;
                mark.Part -= kBillion;
            }
            return mark;
        }
        case TUnit::Seconds:
            return {static_cast<std::int64_t>(std::floor(local / static_cast<double>(step.Count))) *
                    step.Count};
        case TUnit::Weeks: {
            const std::int64_t length = step.Count * kWeek;
            return {
                static_cast<std::int64_t>(std::floor((local - static_cast<double>(kFirstMonday)) /
                                                     static_cast<double>(length))) *
                    length +
                kFirstMonday};
        }
        case TUnit::Months: {
            const year_month_day date = DateOf(local);
            const std::int64_t months = std::int64_t{static_cast<int>(date.year())} * 12 +
                                        static_cast<unsigned>(date.month()) - 1;
            return {FloorDiv(months, step.Count) * step.Count};
        }
        case TUnit::Years:
            return {FloorDiv(static_cast<int>(DateOf(local).year()), step.Count) * step.Count};
    }
    return {};
}

TMark Next(const TTimeStep& step, TMark mark) {
    switch (step.Unit) {
        case TUnit::Nanoseconds:
            mark.Part += step.Count;
            if (mark.Part >= kBillion) {
                ++mark.Whole;
                mark.Part -= kBillion;
            }
            return mark;
        case TUnit::Weeks:
            mark.Whole += step.Count * kWeek;
            return mark;
        default:
            mark.Whole += step.Count;
            return mark;
    }
}

// How finely the labels of a step write the time, and whether they write it at all.
enum class TLabelForm : std::uint8_t { Time, Date, Year };

TLabelForm FormOf(const TTimeStep& step) {
    if (step.Unit == TUnit::Years) {
        return TLabelForm::Year;
    }
    return step.Unit == TUnit::Nanoseconds || (step.Unit == TUnit::Seconds && step.Count < kDay)
               ? TLabelForm::Time
               : TLabelForm::Date;
}

TTimePrecision PrecisionOf(const TTimeStep& step) {
    if (step.Unit == TUnit::Nanoseconds) {
        return step.Count % 1'000'000 == 0 ? TTimePrecision::Milliseconds
               : step.Count % 1'000 == 0   ? TTimePrecision::Microseconds
                                           : TTimePrecision::Nanoseconds;
    }
    return step.Count < 60 ? TTimePrecision::Seconds : TTimePrecision::Minutes;
}

// No axis holds more graduations than this; a step that would give more is not tried.
constexpr double kMostTicks = 2000;

// Whether the labels of `ticks`, at `scale` pixels per second from `low`, leave one another
// a line's height apart.
bool Fits(const std::vector<TTimeTick>& ticks, double low, double scale, const TLabelRoom& room) {
    std::vector<std::pair<double, const TTimeTick*>> placed;
    placed.reserve(ticks.size());
    for (const TTimeTick& tick : ticks) {
        placed.emplace_back((tick.Value - low) * scale, &tick);
    }
    std::ranges::sort(placed, {}, &std::pair<double, const TTimeTick*>::first);
    const double gap = room.LineHeight;
    const auto lines = [](const TTimeTick& tick) { return tick.Date.empty() ? 1.0 : 2.0; };
    const TTimeTick* dated = nullptr;
    double datedAt = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [at, tick] = placed[i];
        if (i > 0) {
            const auto& [beforeAt, before] = placed[i - 1];
            // Upwards, a label hangs below its graduation: the upper one's height counts. Across,
            // a label runs rightwards from its graduation.
            const double needed =
                room.Layout == TLabelRoom::TLayout::Upwards  ? lines(*tick) * room.LineHeight + gap
                : room.Layout == TLabelRoom::TLayout::Across ? room.Width(LabelLine(*before)) + gap
                                                             : room.Width(before->Text) + gap;
            if (at - beforeAt < needed) {
                return false;
            }
        }
        // The dates on their line under the times leave one another room too.
        if (room.Layout == TLabelRoom::TLayout::DatesBelow && !tick->Date.empty()) {
            if (dated && at - datedAt < room.Width(dated->Date) + gap) {
                return false;
            }
            dated = tick;
            datedAt = at;
        }
    }
    return true;
}

}  // namespace

std::string LabelLine(const TTimeTick& tick) {
    return tick.Date.empty() ? tick.Text : tick.Date + ' ' + tick.Text;
}

std::vector<TTimeTick> TicksOfStep(double low, double high, const TTimeStep& step,
                                   const TTimeAxis& axis) {
    if (!std::isfinite(low) || !std::isfinite(high)) {
        return {};
    }
    const double offset = axis.Offset;
    double first = std::min(low, high) + offset;
    double last = std::max(low, high) + offset;
    if (last < kFirstSecond || first >= kEndSecond) {
        return {};
    }
    first = std::max(first, kFirstSecond);
    last = std::min(last, kEndSecond - 1);
    TMark mark = Floor(step, first);
    if (LocalOf(step, mark) < first) {
        mark = Next(step, mark);
    }
    const TLabelForm form = FormOf(step);
    std::vector<TTimeTick> ticks;
    for (double local = LocalOf(step, mark); local <= last && ticks.size() < kMostTicks;
         mark = Next(step, mark), local = LocalOf(step, mark)) {
        TTimeTick tick;
        tick.Value = local - offset;
        const std::string date = FrenchDate(tick.Value, axis.Offset);
        switch (form) {
            case TLabelForm::Year:
                tick.Text = date.substr(6);
                break;
            case TLabelForm::Date:
                tick.Text = date;
                break;
            case TLabelForm::Time:
                tick.Text = FrenchTime(tick.Value, PrecisionOf(step), axis.Offset);
                if (ticks.empty() || FrenchDate(ticks.back().Value, axis.Offset) != date) {
                    tick.Date = date;
                }
                break;
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

TTimeTicks TimeTicks(double low, double high, double scale, const TTimeAxis& axis,
                     const TLabelRoom& room) {
    TTimeTicks result;
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(scale) || scale == 0) {
        return result;
    }
    const double span = std::fabs(high - low);
    const double closest = std::max(room.LineHeight, 1.0);
    for (const TTimeStep& step : kSteps) {
        if (Length(step) * std::fabs(scale) < closest || span / Length(step) > kMostTicks) {
            continue;
        }
        result.Step = step;
        result.Ticks = TicksOfStep(low, high, step, axis);
        if (Fits(result.Ticks, low, scale, room)) {
            break;
        }
    }
    return result;
}

void RoundOutTimeRange(double& low, double& high, const TTimeAxis& axis) {
    const double offset = axis.Offset;
    const double first = low + offset;
    const double last = high + offset;
    if (!(first >= kFirstSecond && last < kEndSecond && first <= last)) {
        return;
    }
    const auto fitting = std::ranges::find_if(
        kSteps, [&](const TTimeStep& step) { return Length(step) >= (last - first) / 4; });
    const TTimeStep step = last == first             ? TTimeStep{TUnit::Seconds, 1}
                           : fitting == kSteps.end() ? kSteps.back()
                                                     : *fitting;
    const TMark start = Floor(step, first);
    TMark end = Floor(step, last);
    if (LocalOf(step, end) < last || LocalOf(step, end) == LocalOf(step, start)) {
        end = Next(step, end);
    }
    low = LocalOf(step, start) - offset;
    high = LocalOf(step, end) - offset;
}

std::string ReadOutDateTime(double value, const TTimeAxis& axis) {
    const TTimePrecision precision = axis.FractionDigits > 6   ? TTimePrecision::Nanoseconds
                                     : axis.FractionDigits > 3 ? TTimePrecision::Microseconds
                                                               : TTimePrecision::Milliseconds;
    return FrenchDateTime(value, precision, axis.Offset);
}

std::string BoundText(double bound, double width, const TTimeAxis& axis) {
    const double tolerance = std::fabs(width) * 1e-5;
    const double local = bound + axis.Offset;
    static constexpr std::pair<TTimePrecision, double> kForms[] = {
        {TTimePrecision::Days, kDay},         {TTimePrecision::Minutes, 60},
        {TTimePrecision::Seconds, 1},         {TTimePrecision::Milliseconds, 1e-3},
        {TTimePrecision::Microseconds, 1e-6},
    };
    for (const auto& [precision, unit] : kForms) {
        const double rounded = std::round(local / unit) * unit;
        if (std::fabs(rounded - local) <= tolerance) {
            return FrenchDateTime(rounded - axis.Offset, precision, axis.Offset);
        }
    }
    return FrenchDateTime(bound, TTimePrecision::Nanoseconds, axis.Offset);
}

std::optional<double> ReadBoundText(std::string_view text, double reference,
                                    const TTimeAxis& axis) {
    return ParseUserDateTime(text, reference, axis.Offset);
}
