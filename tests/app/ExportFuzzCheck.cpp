#include "ExportFuzzCheck.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "app/ExportArguments.h"
#include "framework/TextBytes.h"
#include "graph/PictureFormat.h"

namespace {

using Strings = std::vector<std::string>;

Strings Split(std::string_view bytes) {
    Strings parts;
    for (std::size_t start = 0;;) {
        const std::size_t nul = bytes.find('\0', start);
        parts.emplace_back(bytes.substr(start, nul - start));
        if (nul == std::string_view::npos) {
            return parts;
        }
        start = nul + 1;
    }
}

// The rules of a command line read, or refused.
std::string ParseFault(const Strings& arguments) {
    Strings line{"plotix"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    TExportRequest request;
    std::string error, caption;
    if (!ParseExportRequest(line, request, error, caption)) {
        return error.empty() || caption != "Erreur d'appel" ? "a refusal without its reason" : "";
    }
    if (!PictureFormatOf(request.Output)) {
        return "an output of no picture format taken";
    }
    if (request.Width < 1 || request.Width > MaxExportSide || request.Height < 1 ||
        request.Height > MaxExportSide) {
        return "a size out of range taken";
    }
    if (request.Scale && !(*request.Scale >= 1 && *request.Scale <= MaxPictureScale)) {
        return "a scale out of range taken";
    }
    if (std::find(arguments.begin(), arguments.end(), request.DataFile) == arguments.end()) {
        return "a data file that is no argument";
    }
    if (std::find(request.Columns.begin(), request.Columns.end(), "") != request.Columns.end()) {
        return "an empty column name taken";
    }
    return "";
}

// Names given with --column, and without commas with --columns, come back as given.
std::string ColumnOptionFault(const Strings& names) {
    Strings wanted;
    Strings line{"plotix", "--export", "o.png"};
    std::string list;
    for (const std::string& name : names) {
        if (!name.empty()) {
            wanted.push_back(name);
            line.insert(line.end(), {"--column", name});
            list += (list.empty() ? "" : ",") + name;
        }
    }
    if (wanted.empty()) {
        return "";
    }
    line.push_back("d.txt");
    TExportRequest request;
    std::string error, caption;
    if (!ParseExportRequest(line, request, error, caption) || request.Columns != wanted) {
        return "--column does not give its names back";
    }
    const bool commas = std::any_of(wanted.begin(), wanted.end(), [](const std::string& name) {
        return name.find(',') != std::string::npos;
    });
    if (!commas && (!ParseExportRequest({"plotix", "--export", "o.png", "--columns", list, "d.txt"},
                                        request, error, caption) ||
                    request.Columns != wanted)) {
        return "--columns does not give its names back";
    }
    return "";
}

// The pictures' names: one per column, in OUT's directory, each OUT's part (the same in all) and
// its column's position, so that none can be read as another's; shortened only for want of room.
std::string NamingFault(const std::string& output, const Strings& names, std::size_t nameMax) {
    Strings columns{"t"};
    columns.insert(columns.end(), names.begin(), names.end());
    const Strings files = ColumnPictureNames(output, columns, nameMax);
    if (files.size() != names.size()) {
        return "not one picture per column";
    }
    if (files.size() == 1) {
        return files[0] == output ? "" : "a single curve not written to OUT itself";
    }
    const std::size_t nameStart = output.rfind('/') + 1;
    const std::string directory = output.substr(0, nameStart);
    std::size_t dot = output.rfind('.');
    dot = dot == std::string::npos || dot < nameStart ? output.size() : dot;
    const std::string stem = output.substr(nameStart, dot - nameStart);
    const std::string extension = output.substr(dot);
    // OUT's part in the names: the longest start of OUT's that every name begins with before
    // its position.
    std::size_t kept = stem.size() + 1;
    bool found = false;
    while (!found && kept-- > 0) {
        found = true;
        for (std::size_t i = 0; found && i < files.size(); ++i) {
            const std::string start =
                directory + stem.substr(0, kept) + "-" + std::to_string(i + 1) + "-";
            found = files[i].starts_with(start);
        }
    }
    if (!found) {
        return "a name without OUT's part and its position";
    }
    // Less by at most three bytes: the cut falls between two UTF-8 characters.
    if (kept + 3 < std::min(stem.size(), MinOutputPart)) {
        return "OUT's part shortened past its least";
    }
    if (IsValidUtf8(stem) && !IsValidUtf8(stem.substr(0, kept))) {
        return "a UTF-8 OUT cut inside a character";
    }
    std::size_t longest = 0;  // of a position, its dash and a column's name
    for (std::size_t i = 0; i < names.size(); ++i) {
        longest =
            std::max(longest, std::to_string(i + 1).size() + 1 + FileNamePart(names[i]).size());
    }
    if (kept < stem.size() && extension.size() + 1 + stem.size() + longest <= nameMax) {
        return "OUT's part shortened with room to spare";
    }
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        const std::string component = file.substr(directory.size());
        if (component.find('/') != std::string::npos) {
            return "a name outside OUT's directory";
        }
        if (!component.ends_with(extension)) {
            return "a name without OUT's extension";
        }
        const std::size_t partStart = kept + 1 + std::to_string(i + 1).size() + 1;
        if (partStart + extension.size() > component.size()) {
            return "a name too short for its parts";
        }
        const std::string part =
            component.substr(partStart, component.size() - extension.size() - partStart);
        const std::string whole = FileNamePart(names[i]);
        if (!whole.starts_with(part)) {
            return "a column's part that is not the start of its name";
        }
        for (const char c : part) {
            if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                return "a slash or a control byte in a column's part";
            }
        }
        if (IsValidUtf8(whole) && !IsValidUtf8(part)) {
            return "a UTF-8 name cut inside a character";
        }
        // The shortest this name could be: OUT's part at its least, no column name.
        const std::size_t least =
            extension.size() + partStart - kept + std::min(stem.size(), MinOutputPart);
        if (least <= nameMax && component.size() > nameMax) {
            return "a name past the limit that could have been shortened";
        }
        if (part.size() < whole.size() && component.size() + 4 <= nameMax) {
            return "a column's name cut with room to spare";
        }
        if (!distinct.insert(file).second) {
            return "two columns with one name";
        }
    }
    return "";
}

}  // namespace

std::string ExportInputFault(std::span<const std::uint8_t> input) {
    if (input.empty()) {
        return "";
    }
    const std::size_t nameMax = input[0] == 0 ? 255 : input[0];
    const std::string_view rest(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1);
    const std::size_t cut = rest.find(std::string_view("\0\0", 2));
    const Strings arguments = Split(rest.substr(0, cut));
    const Strings names = cut == std::string_view::npos ? Strings{} : Split(rest.substr(cut + 2));
    if (std::string fault = ParseFault(arguments); !fault.empty()) {
        return fault;
    }
    if (std::string fault = ColumnOptionFault(names); !fault.empty()) {
        return fault;
    }
    // OUT as the command line gives it, or the first argument as if it were.
    std::string output = "d/o.png";
    TExportRequest request;
    std::string error, caption;
    Strings line{"plotix"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    if (ParseExportRequest(line, request, error, caption)) {
        output = request.Output;
    } else if (PictureFormatOf(arguments[0])) {
        output = arguments[0];
    }
    return NamingFault(output, names, nameMax);
}
