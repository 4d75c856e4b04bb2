#include "app/TableInfo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <optional>

#include "app/FileFacts.h"
#include "app/LoadMessages.h"
#include "data/DateTime.h"
#include "graph/NumberText.h"
#include "resources/Messages.h"

namespace {

bool IsDate(const TColumnType& type) {
    return type.Kind == TColumnType::TKind::Date || type.Kind == TColumnType::TKind::DateTime;
}

std::string Line(const TTableColumn& column, std::uint64_t values, std::uint64_t missing,
                 const TValueRange& range) {
    const bool date = IsDate(column.Type);
    // A server's dates and times are seconds in UTC, a Date whole days.
    const bool time = column.Type.Kind == TColumnType::TKind::DateTime;
    const auto shown = [&](double v) {
        return date ? IsoDateTime(v, true, time, 0, time ? std::optional(0) : std::nullopt)
                    : InfoNumber(v);
    };
    return InfoName(column.Name) + "\t" + (date ? "date" : "nombre") + "\t" +
           std::to_string(values) + "\t" + std::to_string(missing) + "\t" +
           (values > 0 ? shown(range.Min) : "-") + "\t" + (values > 0 ? shown(range.Max) : "-") +
           "\n";
}

}  // namespace

std::string TableInfoText(const TTableAddress& address, const TTableDescription& description) {
    const TTableLayout& layout = description.Layout;
    const TTableExtent& extent = description.Extent;
    std::string text = "# table : " + TableName(address).toStdString() + " sur " +
                       ServerName(address.Server).toStdString() + ", " + FormatCount(extent.Rows) +
                       " lignes datées (temps « " + InfoName(layout.Time.Name) + " »)\n";
    text += "colonne\ttype\tvaleurs\tmanquantes\tmin\tmax\n";
    text += Line(layout.Time, extent.Rows, 0, extent.Time);
    for (std::size_t i = 0; i < layout.Values.size(); ++i) {
        const TColumnExtent& column = extent.Columns[i];
        text += Line(layout.Values[i], column.Rows, extent.Rows - column.Rows, column.Values);
    }
    return text;
}

int RunTableInfo(const std::string& address, std::FILE* out, std::FILE* errors) {
    TTableAddress parsed;
    QString error;
    if (!ParseTableAddress(address, parsed, error)) {
        std::fprintf(errors, "%s: %s\n", CallErrorCaption().toUtf8().constData(),
                     error.toUtf8().constData());
        return 1;
    }
    // No display is needed: events alone.
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "plotix";
        static char* argv[] = {name, nullptr};
        application.emplace(argc, argv);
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
        std::fprintf(errors, "%s: %s\n", ReadErrorCaption().toUtf8().constData(),
                     description->Error.toUtf8().constData());
        return 1;
    }
    std::fputs(TableInfoText(parsed, *description).c_str(), out);
    return std::fflush(out) == 0 ? 0 : 1;
}
