#include "app/ExportRun.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/ExportFiles.h"
#include "app/LoadMessages.h"
#include "app/TableExport.h"
#include "data/DataFile.h"
#include "data/Loader.h"
#include "framework/FileReplace.h"
#include "framework/TextCodec.h"
#include "graph/Curves.h"
#include "graph/GraphExport.h"
#include "multigraph/MultiCurves.h"
#include "resources/Messages.h"

namespace {

void Report(const QString& caption, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
}

// The size and scale of the pictures: --scale, or the one their size gives.
TPictureSize PictureSizeOf(const TExportRequest& request) {
    return {request.Width, request.Height,
            request.Scale.value_or(DefaultPictureScale(request.Width, request.Height))};
}

// The data file, loaded as at start-up but without a progress window; nothing, with the
// message written, when it cannot be.
std::shared_ptr<const TDataFile> LoadExportData(const std::string& path,
                                                const TDialectChoice& dialect) {
    const QString fileName = DecodeText(path);
    TLoadResult result;
    try {
        TLoadOptions options;
        options.Dialect = dialect;
        options.Cache = ProgramCacheSettings();
        result = ReadDataFile(path, options);
    } catch (const std::bad_alloc&) {
        Report(AllocationErrorCaption(), OutOfMemoryReadingText(fileName));
        return nullptr;
    }
    if (result.Status != TLoadStatus::Ok) {
        Report(ReadErrorCaption(), LoadFailureText(result.Status, result.Refused, fileName));
        if (!result.Detail.empty()) {
            std::fprintf(stderr, "%s\n", result.Detail.c_str());
        }
        return nullptr;
    }
    return std::make_shared<const TDataFile>(path, std::move(result.Store),
                                             std::move(result.Reading));
}

// What a graph needs before it is drawn at a size: nothing for a file's; a table's curves take
// their samples from the server. False, with the message written, when it cannot have it.
using TPrepare = std::function<bool(TGraph& graph, TSize size)>;

// The picture of `graph` once prepared, or nothing with the message written.
std::optional<QByteArray> Prepared(TGraph graph, const TExportRequest& request,
                                   TPictureFormat format, const TPrepare& prepare);

// How the request draws its pictures: with the legend and the grid when asked.
TGraphOptions PictureOptions(const TExportRequest& request) {
    TGraphOptions options;
    options.Legend = request.Legend;
    options.Grid = request.Grid;
    return options;
}

// One picture per column after the first, against time, as start-up opens them (all of them:
// no window stays open here, so start-up's cap has no reason to be).
int ExportEachColumn(const TExportRequest& request, TPictureFormat format,
                     const std::shared_ptr<const TDataFile>& file, const TPrepare& prepare) {
    const std::span<const std::string> columnNames = file->ColumnNames();
    if (columnNames.size() < 2) {
        Report(CallErrorCaption(), QStringLiteral("Aucune courbe à tracer dans le fichier ") +
                                       DecodeText(request.DataFile));
        return 1;
    }
    const std::vector<std::string> files =
        ColumnPictureNames(request.Output, columnNames, NameMaxOf(request.Output));
    TExportFiles written(request.DataFile);
    if (!written.MayWrite(files)) {
        return 1;
    }
    for (std::size_t i = 1; i < columnNames.size(); ++i) {
        const std::optional<QByteArray> picture =
            Prepared(OneCurveGraph(file, 0, i), request, format, prepare);
        if (!picture || !written.Add(files[i - 1], *picture)) {
            return 1;
        }
    }
    return written.Commit() ? 0 : 1;
}

// One multi-curve picture of the named columns against time, as "Multi Graphes en fonction du
// temps" opens it.
int ExportColumns(const TExportRequest& request, TPictureFormat format,
                  const std::shared_ptr<const TDataFile>& file, const TPrepare& prepare) {
    const std::span<const std::string> columnNames = file->ColumnNames();
    std::vector<std::size_t> curves;
    for (const std::string& wanted : request.Columns) {
        const auto found = std::find(columnNames.begin(), columnNames.end(), wanted);
        if (found == columnNames.end()) {
            Report(SelectionErrorCaption(),
                   QStringLiteral("Colonne inconnue : ") + DecodeText(wanted));
            return 1;
        }
        curves.push_back(std::size_t(found - columnNames.begin()));
    }
    TExportFiles written(request.DataFile);
    if (!written.MayWrite({request.Output})) {
        return 1;
    }
    const std::optional<QByteArray> picture =
        Prepared(MultiCurveGraph(file, 0, curves), request, format, prepare);
    return picture && written.Add(request.Output, *picture) && written.Commit() ? 0 : 1;
}

std::optional<QByteArray> Prepared(TGraph graph, const TExportRequest& request,
                                   TPictureFormat format, const TPrepare& prepare) {
    const TPictureSize size = PictureSizeOf(request);
    if (prepare && !prepare(graph, size.Layout())) {
        return std::nullopt;
    }
    return PictureBytes(graph, size, format, PictureOptions(request));
}

// The pictures of `file`, as the request asks.
int ExportPictures(const TExportRequest& request, TPictureFormat format,
                   const std::shared_ptr<const TDataFile>& file, const TPrepare& prepare = {}) {
    try {
        return request.Columns.empty() ? ExportEachColumn(request, format, file, prepare)
                                       : ExportColumns(request, format, file, prepare);
    } catch (const std::bad_alloc&) {
        Report(AllocationErrorCaption(), OutOfMemoryText());
        return 1;
    }
}

}  // namespace

int RunExport(const TExportRequest& request) {
    const std::optional<TPictureFormat> format = PictureFormatOf(request.Output);
    if (!format) {
        Report(CallErrorCaption(), QString::fromStdString(UnknownPictureTypeText(request.Output)));
        return 1;
    }
    if (IsTableAddress(request.DataFile)) {
        if (request.Dialect.Any()) {
            Report(CallErrorCaption(), ReadOptionsOnTableText());
            return 1;
        }
        TTableExport table;
        if (!table.Open(request.DataFile)) {
            return 1;
        }
        return ExportPictures(request, *format, table.Names(), [&table](TGraph& graph, TSize size) {
            return table.Prepare(graph, size);
        });
    }
    const std::shared_ptr<const TDataFile> file = LoadExportData(request.DataFile, request.Dialect);
    if (!file) {
        return 1;
    }
    return ExportPictures(request, *format, file);
}
