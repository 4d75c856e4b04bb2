// "Exporter les données visibles...": the samples within the visible abscissas, as CSV.
#include "graph/VisibleData.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "framework/TextCodec.h"
#include "graph/ExportDialog.h"
#include "graph/GraphWindow.h"
#include "graph/PictureFormat.h"

namespace {

// A column of the file: the curves' columns are listed once each.
struct TColumnRef {
    const TDataFile* File;
    std::size_t Column;
    friend bool operator==(const TColumnRef&, const TColumnRef&) = default;
};

// A name as one CSV field: in UTF-8, quoted with its quotes doubled when it holds a separator,
// a quote or a line break.
std::string Field(std::string_view name) {
    const QByteArray utf8 = DecodeText(name).toUtf8();
    const std::string_view text(utf8.constData(), std::size_t(utf8.size()));
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

// Text gathered into pieces of about a mebibyte before it goes to the sink.
class TPieces {
  public:
    explicit TPieces(const TByteSink& sink) : Sink(sink) { Buffer.reserve(Capacity); }

    void Append(std::string_view text) { Buffer.append(text); }
    void Append(char c) { Buffer.push_back(c); }
    void Append(double value) {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value);
        Buffer.append(text, result.ptr);
    }
    // Ends a line; false once the sink refuses, when the rest need not be made.
    bool EndLine() {
        Buffer.push_back('\n');
        return Buffer.size() < Capacity - 4096 || Flush();
    }
    bool Flush() {
        const bool written =
            Sink(std::span(reinterpret_cast<const std::uint8_t*>(Buffer.data()), Buffer.size()));
        Buffer.clear();
        return written;
    }

  private:
    static constexpr std::size_t Capacity = std::size_t{1} << 20;
    const TByteSink& Sink;
    std::string Buffer;
};

// The samples to look at, [First, Last). Searched: for curves against one abscissa in order,
// the run of samples within low..high, found by two searches, every one of them visible;
// otherwise every sample, each to be looked at.
struct TCandidates {
    std::size_t First = 0, Last = 0;
    bool Searched = false;
};

TCandidates Candidates(const TGraph& graph, double low, double high) {
    std::size_t pairs = 0;
    for (const TCurve& curve : graph.Curves) {
        pairs = std::max(pairs, std::min(curve.XData().GetItemsInContainer(),
                                         curve.YData().GetItemsInContainer()));
    }
    const TCurve& front = graph.Curves.front();
    const bool shared = std::ranges::all_of(graph.Curves, [&](const TCurve& curve) {
        return curve.File == front.File && curve.XColumn == front.XColumn &&
               curve.XOffset == front.XOffset;
    });
    const TDdoubleColl& x = front.XData();
    if (!shared || !x.IsNonDecreasing()) {
        return {0, pairs, false};
    }
    // The abscissas as drawn: the column's shifted by the curves' offset.
    const double offset = front.XOffset;
    const std::span<const double> values = x.Values();
    const auto first = std::lower_bound(values.begin(), values.end(), low,
                                        [offset](double v, double l) { return v + offset < l; });
    const auto last = std::upper_bound(first, values.end(), high,
                                       [offset](double h, double v) { return h < v + offset; });
    return {static_cast<std::size_t>(first - values.begin()),
            std::min(pairs, static_cast<std::size_t>(last - values.begin())), true};
}

// Whether some curve has a pair at sample k with its abscissa within low..high.
bool Visible(const TGraph& graph, std::size_t k, double low, double high) {
    return std::ranges::any_of(graph.Curves, [&](const TCurve& curve) {
        const TDdoubleColl& x = curve.XData();
        return k < x.GetItemsInContainer() && k < curve.YData().GetItemsInContainer() &&
               x[k] + curve.XOffset >= low && x[k] + curve.XOffset <= high;
    });
}

}  // namespace

void WriteVisibleData(const TGraph& graph, double low, double high, const TByteSink& sink) {
    if (high < low) {
        std::swap(low, high);
    }
    std::vector<TColumnRef> columns;
    for (const TCurve& curve : graph.Curves) {
        for (const TColumnRef column : {TColumnRef{curve.File.get(), curve.XColumn},
                                        TColumnRef{curve.File.get(), curve.YColumn}}) {
            if (std::ranges::find(columns, column) == columns.end()) {
                columns.push_back(column);
            }
        }
    }
    // The columns of dates, written in ISO 8601 as the file has them.
    std::vector<const TColumnReading*> dates;
    for (const TColumnRef& column : columns) {
        const TColumnReading* reading = column.File->ColumnReading(column.Column);
        dates.push_back(reading != nullptr && reading->Kind == TColumnKind::Date ? reading
                                                                                 : nullptr);
    }
    TPieces out(sink);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) {
            out.Append(',');
        }
        out.Append(Field(columns[c].File->ColumnName(columns[c].Column)));
    }
    if (!out.EndLine() || graph.Curves.empty()) {
        out.Flush();
        return;
    }
    const TCandidates candidates = Candidates(graph, low, high);
    for (std::size_t k = candidates.First; k < candidates.Last; ++k) {
        if (!candidates.Searched && !Visible(graph, k, low, high)) {
            continue;
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) {
                out.Append(',');
            }
            const TDdoubleColl& column = columns[c].File->Column(columns[c].Column);
            // A missing value, as a column shorter than the row has, is an empty field.
            if (k < column.GetItemsInContainer() && !std::isnan(column[k])) {
                if (const TColumnReading* date = dates[c]) {
                    out.Append(IsoDateTime(column[k], date->HasDate, date->HasTime,
                                           date->FractionDigits, date->DisplayOffset));
                } else {
                    out.Append(column[k]);
                }
            }
        }
        if (!out.EndLine()) {
            return;
        }
    }
    out.Flush();
}

int WriteVisibleDataFile(const TGraph& graph, double low, double high, const std::string& path) {
    return ReplaceFileWith(
        path, [&](const TByteSink& sink) { WriteVisibleData(graph, low, high, sink); });
}

void TChildGraphWindow::CmExportData() {
    const QString title = QStringLiteral("Exporter les données visibles");
    static constexpr TSaveFilter Filters[] = {{"Fichiers CSV (*.csv)", "csv"}};
    const QString chosen = AskSaveName(
        *this, title, Filters, DecodeText(FileNamePart(Graph.YName)) + QStringLiteral(".csv"));
    if (chosen.isEmpty()) {
        return;
    }
    if (!MayWrite(*this, title, chosen)) {
        return;
    }
    RememberExportDirectory(chosen);
    const std::string path = QFile::encodeName(chosen).toStdString();
    WriteReporting(*this, path,
                   [&] { return WriteVisibleDataFile(Graph, View.XMin, View.XMax, path); });
}
