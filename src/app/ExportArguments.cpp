#include "app/ExportArguments.h"

#include <charconv>
#include <optional>
#include <set>

#include "app/ReadArguments.h"
#include "graph/GraphExport.h"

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

// A file name component of at most this many bytes, so that the temporary name written beside
// it (a dot, the name, a dot and eight letters) still fits the usual 255.
constexpr std::size_t MaxComponent = 200;

// `text` cut to at most `bytes` bytes, not inside a UTF-8 sequence.
std::string_view Shortened(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    std::size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut);
}

}  // namespace

bool ParseExportRequest(const std::vector<std::string>& commandLine, TExportRequest& request,
                        std::string& error, std::string& errorCaption) {
    request = TExportRequest{};
    errorCaption = CallError;
    bool seenExport = false, seenSize = false, seenColumns = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        const std::string& argument = commandLine[i];
        bool* seen = argument == "--export"    ? &seenExport
                     : argument == "--size"    ? &seenSize
                     : argument == "--columns" ? &seenColumns
                                               : nullptr;
        if (!seen) {
            if (argument.size() > 2 && argument.starts_with("--")) {
                error = "Option inconnue : " + argument;
                return false;
            }
            files.push_back(argument);
            continue;
        }
        if (!TakeOptionValue(commandLine, i, *seen, error)) {
            return false;
        }
        const std::string& value = commandLine[i];
        if (seen == &seenExport) {
            request.Output = value;
        } else if (seen == &seenSize && !ParseSize(value, request)) {
            error = "Taille incorrecte : " + value + " (LARGEURxHAUTEUR, de 1 à " +
                    std::to_string(MaxExportSide) + " pixels)";
            return false;
        } else if (seen == &seenColumns && !ParseColumns(value, request)) {
            error = "Nom de colonne vide dans la liste : " + value;
            return false;
        }
    }
    if (files.size() != 1) {
        error = "Pas assez d'arguments en ligne de commande";
        return false;
    }
    request.DataFile = files[0];
    if (!PictureFormatOf(request.Output)) {
        error = UnknownPictureTypeText(request.Output).toStdString();
        return false;
    }
    return true;
}

std::vector<std::string> ColumnPictureNames(const std::string& output,
                                            const std::vector<std::string_view>& names) {
    if (names.size() == 1) {
        return {output};
    }
    const std::size_t slash = output.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = output.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        dot = output.size();
    }
    const std::string before = output.substr(0, dot);
    const std::string extension = output.substr(dot);
    const std::size_t fixed = dot - nameStart + 1 + extension.size();
    std::vector<std::string> files;
    std::set<std::string> taken;
    for (std::string_view name : names) {
        const std::string part = FileNamePart(name);
        for (int k = 1;; ++k) {
            std::string suffix;
            if (k > 1) {
                suffix = '-';
                suffix += std::to_string(k);
            }
            const std::size_t room =
                MaxComponent > fixed + suffix.size() ? MaxComponent - fixed - suffix.size() : 0;
            std::string file =
                before + "-" + std::string(Shortened(part, room)) + suffix + extension;
            if (taken.insert(file).second) {
                files.push_back(std::move(file));
                break;
            }
        }
    }
    return files;
}
