#include "app/FileFacts.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "data/DateTime.h"
#include "data/TextRules.h"
#include "framework/TextCodec.h"

namespace {

std::string Quoted(char c) {
    return c == '\t' ? "« tabulation »" : c == ' ' ? "« blancs »" : std::string("« ") + c + " »";
}

std::string Lines(std::uint64_t count, const char* where) {
    return std::to_string(count) + (count == 1 ? " ligne ignorée " : " lignes ignorées ") + where;
}

std::string FormatLine(const TFileReading& reading) {
    if (!reading.Delimited) {
        return "d'origine (noms sur la première ligne, nombres séparés par des blancs)";
    }
    std::string line = "séparateur " + Quoted(reading.Dialect.Separator) + ", décimale " +
                       Quoted(reading.Dialect.Decimal);
    if (reading.Dialect.Quoting) {
        line += ", champs entre guillemets";
    }
    line += reading.HeaderLine != 0 ? ", en-tête ligne " + std::to_string(reading.HeaderLine)
                                    : std::string(", sans en-tête");
    if (reading.UnitsLine != 0) {
        line += ", unités ligne " + std::to_string(reading.UnitsLine);
    }
    if (reading.SkippedLines != 0) {
        line += ", " + Lines(reading.SkippedLines,
                             reading.HeaderLine != 0 ? "avant l'en-tête" : "avant les données");
    }
    if (reading.FooterLine != 0) {
        line += ", ligne " + std::to_string(reading.FooterLine) + " ignorée en fin de fichier";
    }
    return line;
}

// Name, type, values, missing, min and max of a kept column.
std::vector<std::string> ColumnRow(const std::string& name, const TDdoubleColl& column,
                                   const TColumnReading* reading) {
    std::uint64_t values = 0;
    double min = 0.0;
    double max = 0.0;
    for (const double value : column.Values()) {
        if (std::isnan(value)) {
            continue;
        }
        min = values == 0 || value < min ? value : min;
        max = values == 0 || value > max ? value : max;
        ++values;
    }
    const bool date = reading != nullptr && reading->Kind == TColumnKind::Date;
    const auto shown = [&](double value) {
        if (values == 0) {
            return std::string("-");
        }
        return date ? IsoDateTime(value, reading->HasDate, reading->HasTime,
                                  reading->FractionDigits, reading->DisplayOffset)
                    : InfoNumber(value);
    };
    return {InfoName(name),
            date ? "date" : "nombre",
            std::to_string(values),
            std::to_string(column.GetItemsInContainer() - values),
            shown(min),
            shown(max)};
}

}  // namespace

std::string InfoName(const std::string& bytes) {
    const QByteArray text = DecodeText(bytes).toUtf8();
    return EscapedControls(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

std::string InfoNumber(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

TFileFacts FileFacts(const TDataFile& file) {
    const TFileReading& reading = file.Reading();
    TFileFacts facts;
    facts.Format = FormatLine(reading);
    facts.Rows.push_back({"colonne", "type", "valeurs", "manquantes", "min", "max"});
    if (!reading.Delimited) {
        for (std::size_t j = 0; j < file.ColumnCount(); ++j) {
            facts.Rows.push_back(ColumnRow(file.ColumnName(j), file.Column(j), nullptr));
        }
        return facts;
    }
    std::size_t kept = 0;
    for (const TColumnReading& column : reading.Columns) {
        if (column.Kind == TColumnKind::Text) {
            facts.Rows.push_back({InfoName(column.Name), "texte", std::to_string(column.Values),
                                  std::to_string(column.Missing), "-", "-"});
        } else {
            facts.Rows.push_back(ColumnRow(file.ColumnName(kept), file.Column(kept), &column));
            ++kept;
        }
    }
    return facts;
}

std::string FileInfoText(const TFileFacts& facts) {
    std::string text = "# format : " + facts.Format + "\n";
    for (const std::vector<std::string>& row : facts.Rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += (i == 0 ? "" : "\t") + row[i];
        }
        text += "\n";
    }
    return text;
}
