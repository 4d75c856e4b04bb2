// Axes of dates and times: graduations on calendar steps, their labels in French order, and the
// texts the read-outs and the scales dialog show and read. The values are seconds since 1970 UTC,
// shown in a fixed offset: the file's when it gives one, else as the file's clock wrote them.
// Never the machine's time zone: a picture is the same on every machine, and a day is always
// 86,400 seconds long.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DateTime.h"

// How an axis of dates shows its values.
struct TTimeAxis {
    std::int32_t Offset = 0;      // seconds east of UTC the values are shown in
    unsigned FractionDigits = 0;  // the finest fraction of a second the column's values have
    friend bool operator==(const TTimeAxis&, const TTimeAxis&) = default;
};

// A step between graduations: Count nanoseconds (under a second), seconds (a second to two days),
// weeks (from a Monday), months or years (from the first of a month, of January).
struct TTimeStep {
    enum class TUnit : std::uint8_t { Nanoseconds, Seconds, Weeks, Months, Years };
    TUnit Unit = TUnit::Seconds;
    std::int64_t Count = 1;
    friend bool operator==(const TTimeStep&, const TTimeStep&) = default;
};

// One graduation: its value, its label, and under the label the date when the step is under a
// day and the date is not that of the graduation before (or it is the first).
struct TTimeTick {
    double Value = 0;
    std::string Text;
    std::string Date;
    friend bool operator==(const TTimeTick&, const TTimeTick&) = default;
};

struct TTimeTicks {
    TTimeStep Step;
    std::vector<TTimeTick> Ticks;
};

// A label on one line, its date first: "25/12/2026 14:30", or "14:30" where no date is written.
std::string LabelLine(const TTimeTick& tick);

// The room labels take on their axis: a text's width in pixels, the height of a line, and how
// they are laid out.
struct TLabelRoom {
    enum class TLayout : std::uint8_t {
        Across,      // side by side, each on one line (LabelLine)
        DatesBelow,  // side by side, the dates on a line of their own under the times
        Upwards,     // stacked up a vertical axis, a date under its time
    };
    std::function<double(std::string_view)> Width;
    double LineHeight = 0;
    TLayout Layout = TLayout::Across;
};

// The graduations of the view low..high (either way round), drawn at `scale` pixels per second
// along the axis (rightwards or upwards) from `low`: the finest calendar step whose labels do not
// overlap, each graduation on a whole step in the axis's offset. None when a bound is not finite,
// and none out of the years -20000 to 20000, which no data of ours reaches.
TTimeTicks TimeTicks(double low, double high, double scale, const TTimeAxis& axis,
                     const TLabelRoom& room);

// The graduations of `step` within low..high, labelled (the pure placement under TimeTicks).
std::vector<TTimeTick> TicksOfStep(double low, double high, const TTimeStep& step,
                                   const TTimeAxis& axis);

// The data's extent low..high rounded out to whole steps of the smallest step at least a quarter
// of it long, as a full view's bounds are; an extent of no length, to whole seconds around it.
void RoundOutTimeRange(double& low, double& high, const TTimeAxis& axis);

// A value as the read-outs write it: "25/12/2026 14:30:05,250", to the millisecond, or finer
// when the column's values are.
std::string ReadOutDateTime(double value, const TTimeAxis& axis);

// A bound as the scales dialog shows it: in the coarsest form that moves it by at most a
// hundred-thousandth of the view's width `width`, "25/12/2026", "25/12/2026 14:30",
// "25/12/2026 14:30:05" or with its fraction of a second.
std::string BoundText(double bound, double width, const TTimeAxis& axis);

// A bound as typed in the scales dialog (ParseUserDateTime: French order or ISO 8601, a time
// alone on the day of `reference`), in the axis's offset; nothing when the text is no date.
std::optional<double> ReadBoundText(std::string_view text, double reference, const TTimeAxis& axis);
