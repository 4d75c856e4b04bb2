#include "app/InfoRun.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>

#include "app/LoadMessages.h"
#include "app/ReadArguments.h"
#include "app/TableInfo.h"
#include "data/TextRules.h"
#include "framework/TextCodec.h"
#include "resources/Messages.h"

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
std::string ColumnLine(const std::string& name, const TDdoubleColl& column,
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
    return InfoName(name) + (date ? "\tdate\t" : "\tnombre\t") + std::to_string(values) + "\t" +
           std::to_string(column.GetItemsInContainer() - values) + "\t" + shown(min) + "\t" +
           shown(max) + "\n";
}

void Report(std::FILE* errors, const QString& caption, const QString& text) {
    std::fprintf(errors, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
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

std::string FileInfoText(const TLoadResult& result) {
    const TFileReading& reading = result.Reading;
    const TColumnStore& store = result.Store;
    std::string text = "# format : " + FormatLine(reading) + "\n";
    text += "colonne\ttype\tvaleurs\tmanquantes\tmin\tmax\n";
    if (!reading.Delimited) {
        for (std::size_t j = 0; j < store.Columns.size(); ++j) {
            text += ColumnLine(store.Names[j], store.Columns[j], nullptr);
        }
        return text;
    }
    std::size_t kept = 0;
    for (const TColumnReading& column : reading.Columns) {
        if (column.Kind == TColumnKind::Text) {
            text += InfoName(column.Name) + "\ttexte\t" + std::to_string(column.Values) + "\t" +
                    std::to_string(column.Missing) + "\t-\t-\n";
        } else {
            text += ColumnLine(store.Names[kept], store.Columns[kept], &column);
            ++kept;
        }
    }
    return text;
}

int RunInfo(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* errors) {
    const QString callError = CallErrorCaption();
    std::vector<std::string> arguments = commandLine;
    TDialectChoice dialect;
    std::string error;
    if (!TakeReadOptions(arguments, dialect, error)) {
        Report(errors, callError, QString::fromStdString(error));
        return 1;
    }
    std::vector<std::string> files;
    bool seenInfo = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--info" && !seenInfo) {
            seenInfo = true;
        } else if (argument.size() > 2 && argument.starts_with("--")) {
            Report(errors, callError,
                   QString::fromStdString((argument == "--info" ? "Option donnée deux fois : "
                                                                : "Option inconnue : ") +
                                          argument));
            return 1;
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 1) {
        Report(errors, callError, QStringLiteral("Pas assez d'arguments en ligne de commande"));
        return 1;
    }
    if (IsTableAddress(files[0])) {
        if (dialect.Any()) {
            Report(errors, callError,
                   QStringLiteral("Les options de lecture ne s'appliquent pas à une table"));
            return 1;
        }
        return RunTableInfo(files[0], out, errors);
    }
    const QString fileName = DecodeText(files[0]);
    TLoadResult result;
    try {
        TLoadOptions options;
        options.Dialect = dialect;
        options.Cache = ProgramCacheSettings();
        result = ReadDataFile(files[0], options);
    } catch (const std::bad_alloc&) {
        Report(errors, AllocationErrorCaption(), OutOfMemoryReadingText(fileName));
        return 1;
    }
    if (result.Status != TLoadStatus::Ok) {
        Report(errors, ReadErrorCaption(),
               LoadFailureText(result.Status, result.Refused, fileName));
        if (!result.Detail.empty()) {
            std::fprintf(errors, "%s\n", result.Detail.c_str());
        }
        return 1;
    }
    std::fputs(FileInfoText(result).c_str(), out);
    return std::fflush(out) == 0 ? 0 : 1;
}
