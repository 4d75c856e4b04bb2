#include "app/TableInfo.h"

#include <QEventLoop>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/LoadMessages.h"
#include "graph/NumberText.h"
#include "resources/Messages.h"

namespace {

// The shortest text that reads back to the same double.
std::string Shortest(double value) {
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// Seconds since 1970 UTC in ISO 8601, with the fraction of a second it has (to the microsecond).
std::string IsoTime(double seconds) {
    const double whole = std::floor(seconds);
    const std::time_t time = static_cast<std::time_t>(whole);
    std::tm parts{};
    if (!std::isfinite(seconds) || !gmtime_r(&time, &parts)) {
        return Shortest(seconds);
    }
    std::array<char, 32> text;
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &parts);
    std::string out = text.data();
    const long micros = std::lround((seconds - whole) * 1e6);
    if (micros > 0 && micros < 1000000) {
        std::snprintf(text.data(), text.size(), ".%06ld", micros);
        std::string fraction = text.data();
        fraction.erase(fraction.find_last_not_of('0') + 1);
        out += fraction;
    }
    return out + "Z";
}

bool IsDate(const TColumnType& type) {
    return type.Kind == TColumnType::TKind::Date || type.Kind == TColumnType::TKind::DateTime;
}

std::string Line(const TTableColumn& column, std::uint64_t values, std::uint64_t missing,
                 const TValueRange& range) {
    const bool date = IsDate(column.Type);
    const auto shown = [date](double v) { return date ? IsoTime(v) : Shortest(v); };
    return column.Name + "\t" + (date ? "date" : "nombre") + "\t" + std::to_string(values) + "\t" +
           std::to_string(missing) + "\t" + (values > 0 ? shown(range.Min) : "-") + "\t" +
           (values > 0 ? shown(range.Max) : "-") + "\n";
}

}  // namespace

std::string TableInfoText(const TTableAddress& address, const TTableDescription& description) {
    const TTableLayout& layout = description.Layout;
    const TTableExtent& extent = description.Extent;
    std::string text = "# table : " + TableName(address).toStdString() + " sur " +
                       ServerName(address.Server).toStdString() + ", " + FormatCount(extent.Rows) +
                       " lignes datées (temps « " + layout.Time.Name + " »)\n";
    text += "colonne\ttype\tvaleurs\tmanquantes\tmin\tmax\n";
    text += Line(layout.Time, extent.Rows, 0, extent.Time);
    for (std::size_t i = 0; i < layout.Values.size(); ++i) {
        const TColumnExtent& column = extent.Columns[i];
        text += Line(layout.Values[i], column.Rows, extent.Rows - column.Rows, column.Values);
    }
    return text;
}

int RunTableInfo(const std::string& address) {
    TTableAddress parsed;
    QString error;
    if (!ParseTableAddress(address, parsed, error)) {
        std::fprintf(stderr, "%s: %s\n", CallErrorCaption().toUtf8().constData(),
                     error.toUtf8().constData());
        return 1;
    }
    TQueryLimits limits;
    TClickHouseTable table(parsed, ResolveCredentials({}, {}), limits);
    std::optional<TTableDescription> description;
    table.Describe([&](TTableDescription d) { description = std::move(d); });
    QEventLoop loop;
    while (!description) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (!description->Error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", ReadErrorCaption().toUtf8().constData(),
                     description->Error.toUtf8().constData());
        return 1;
    }
    std::fputs(TableInfoText(parsed, *description).c_str(), stdout);
    return 0;
}
