#include "app/ExportArguments.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "app/ReadArguments.h"
#include "framework/TextBytes.h"
#include "graph/PictureFormat.h"

namespace {

const char* const CallError = "Erreur d'appel";

// A side of --size: decimal digits only, from 1 to MaxExportSide.
std::optional<int> Side(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] < '0' || text[0] > '9' || failure != std::errc() || stop != end ||
        value < 1 || value > MaxExportSide) {
        return std::nullopt;
    }
    return value;
}

bool ParseSize(std::string_view text, TExportRequest& request) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    const std::optional<int> width = Side(text.substr(0, x));
    const std::optional<int> height = Side(text.substr(x + 1));
    if (!width || !height) {
        return false;
    }
    request.Width = *width;
    request.Height = *height;
    return true;
}

// --scale: digits, then a point and digits if wanted, from 1 to MaxPictureScale.
std::optional<double> Scale(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    double value = 0;
    if (!digits(whole) || !digits(fraction) ||
        std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc() ||
        !(value >= 1 && value <= MaxPictureScale)) {
        return std::nullopt;
    }
    return value;
}

bool ParseColumns(std::string_view text, TExportRequest& request) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view name = text.substr(start, comma - start);
        if (name.empty()) {
            return false;
        }
        request.Columns.emplace_back(name);
        if (comma == std::string_view::npos) {
            return true;
        }
        start = comma + 1;
    }
}

}  // namespace

bool ParseExportRequest(const std::vector<std::string>& commandLine, TExportRequest& request,
                        std::string& error, std::string& errorCaption) {
    request = TExportRequest{};
    errorCaption = CallError;
    bool seenExport = false, seenSize = false, seenScale = false, seenColumns = false,
         seenColumn = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        const std::string& argument = commandLine[i];
        // In the same pass as the others, so that an option's value is never taken for one.
        const TReadOption reading = TakeReadOption(commandLine, i, request.Dialect, error);
        if (reading == TReadOption::Wrong) {
            return false;
        }
        if (reading == TReadOption::Taken) {
            continue;
        }
        // The options without a value.
        bool* flag = argument == "--legend" ? &request.Legend
                     : argument == "--grid" ? &request.Grid
                                            : nullptr;
        if (flag) {
            if (*flag) {
                error = "Option donnée deux fois : " + argument;
                return false;
            }
            *flag = true;
            continue;
        }
        bool* seen = argument == "--export"    ? &seenExport
                     : argument == "--size"    ? &seenSize
                     : argument == "--scale"   ? &seenScale
                     : argument == "--columns" ? &seenColumns
                     : argument == "--column"  ? &seenColumn
                                               : nullptr;
        if (!seen) {
            if (argument.size() > 2 && argument.starts_with("--")) {
                error = "Option inconnue : " + argument;
                return false;
            }
            files.push_back(argument);
            continue;
        }
        // --column alone may be given again: once for each name.
        bool again = false;
        if (!TakeOptionValue(commandLine, i, seen == &seenColumn ? again : *seen, error)) {
            return false;
        }
        const std::string& value = commandLine[i];
        if (seen == &seenExport) {
            request.Output = value;
        } else if (seen == &seenSize && !ParseSize(value, request)) {
            error = "Taille incorrecte : " + value + " (LARGEURxHAUTEUR, de 1 à " +
                    std::to_string(MaxExportSide) + " pixels)";
            return false;
        } else if (seen == &seenScale && !(request.Scale = Scale(value))) {
            error = "Échelle incorrecte : " + value + " (un nombre de 1 à " +
                    std::to_string(int(MaxPictureScale)) + ", comme 2 ou 2.5)";
            return false;
        } else if (seen == &seenColumns && !ParseColumns(value, request)) {
            error = "Nom de colonne vide dans la liste : " + value;
            return false;
        } else if (seen == &seenColumn) {
            if (value.empty()) {
                error = "Nom de colonne vide après --column";
                return false;
            }
            request.Columns.push_back(value);
        }
    }
    if (!CheckReadOptions(request.Dialect, error)) {
        return false;
    }
    if (files.size() != 1) {
        error = "Pas assez d'arguments en ligne de commande";
        return false;
    }
    request.DataFile = files[0];
    if (!PictureFormatOf(request.Output)) {
        error = UnknownPictureTypeText(request.Output);
        return false;
    }
    return true;
}

std::vector<std::string> ColumnPictureNames(const std::string& output,
                                            std::span<const std::string> columnNames,
                                            std::size_t nameMax) {
    if (columnNames.size() < 2) {
        return {};
    }
    if (columnNames.size() == 2) {
        return {output};
    }
    const std::size_t slash = output.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = output.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        dot = output.size();
    }
    const std::string_view directory = std::string_view(output).substr(0, nameStart);
    std::string_view outputPart = std::string_view(output).substr(nameStart, dot - nameStart);
    const std::string_view extension = std::string_view(output).substr(dot);
    // Each picture's own part: its position, a dash and its name.
    std::vector<std::string> positions, names;
    std::size_t longest = 0;
    for (std::size_t i = 1; i < columnNames.size(); ++i) {
        positions.push_back(std::to_string(i) + "-");
        names.push_back(FileNamePart(columnNames[i]));
        longest = std::max(longest, positions.back().size() + names.back().size());
    }
    // What OUT's part and a picture's share, between the dash after OUT's part and the extension.
    const std::size_t room = nameMax > extension.size() + 1 ? nameMax - extension.size() - 1 : 0;
    if (outputPart.size() + longest > room) {
        const std::size_t kept = std::min(outputPart.size(), MinOutputPart);
        outputPart = ShortenedText(outputPart, std::max(room > longest ? room - longest : 0, kept));
    }
    std::vector<std::string> files;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t used = outputPart.size() + positions[i].size();
        std::string file(directory);
        file += outputPart;
        file += '-';
        file += positions[i];
        file += ShortenedText(names[i], room > used ? room - used : 0);
        file += extension;
        files.push_back(std::move(file));
    }
    return files;
}
