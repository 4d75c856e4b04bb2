#include "app/InfoRun.h"

#include <QString>
#include <new>
#include <utility>

#include "app/FileFacts.h"
#include "app/LoadMessages.h"
#include "app/ReadArguments.h"
#include "app/TableInfo.h"
#include "data/DataFile.h"
#include "framework/TextCodec.h"
#include "resources/Messages.h"

namespace {

void Report(std::FILE* errors, const QString& caption, const QString& text) {
    std::fprintf(errors, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
}

}  // namespace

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
            Report(errors, callError, ReadOptionsOnTableText());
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
    const TDataFile file(files[0], std::move(result.Store), std::move(result.Reading));
    std::fputs(FileInfoText(FileFacts(file)).c_str(), out);
    return std::fflush(out) == 0 ? 0 : 1;
}
