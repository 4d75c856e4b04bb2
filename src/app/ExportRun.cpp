#include "app/ExportRun.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/LoadMessages.h"
#include "app/MDIGraphWindow.h"
#include "data/DataFile.h"
#include "data/Loader.h"
#include "framework/FileReplace.h"
#include "framework/Mdi.h"
#include "framework/TextCodec.h"
#include "graph/GraphExport.h"
#include "multigraph/MultiGraphWindow.h"

namespace {

void Report(const QString& caption, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
}

// The data file, loaded as at start-up but without a progress window; nothing, with the
// message written, when it cannot be.
std::shared_ptr<const TDataFile> LoadExportData(const std::string& path) {
    const QString fileName = DecodeText(path);
    TLoadResult result;
    try {
        result = ReadDataFile(path);
    } catch (const std::bad_alloc&) {
        Report(QStringLiteral("Erreur d'allocation"),
               QStringLiteral("Mémoire insuffisante pour lire le fichier ") + fileName);
        return nullptr;
    }
    if (result.Status != TLoadStatus::Ok) {
        Report(ReadErrorCaption(), LoadFailureText(result, fileName));
        if (!result.Detail.empty()) {
            std::fprintf(stderr, "%s\n", result.Detail.c_str());
        }
        return nullptr;
    }
    return std::make_shared<const TDataFile>(path, std::move(result.Store),
                                             std::move(result.Reading));
}

// The pictures' windows live in this client: shown to Qt, so that windows get their sizes and
// paint as on screen, but never on any screen.
class TExportClient {
  public:
    TExportClient(int width, int height) : Size(width, height) {
        Client.Create();
        QWidget* area = Client.GetHandle();
        area->setAttribute(Qt::WA_DontShowOnScreen);
        // Room for a child of the picture's size in its frame.
        area->resize(Size + QSize(200, 200));
        area->show();
    }

    TMDIClient& operator*() { return Client; }

    // Creates `window` with a client area of the picture's size and writes its picture to
    // `path` in `format`; the window goes afterwards. False, with the message written, when the
    // file cannot be written.
    bool Write(std::unique_ptr<TChildGraphWindow> window, const std::string& path,
               TPictureFormat format) {
        window->Create();
        QWidget* inner = window->GetHandle();
        QWidget* frame = window->GetFrame();
        frame->resize(frame->size() + (Size - inner->size()));
        QCoreApplication::processEvents();
        if (const int error = WritePicture(*window, path, format); error != 0) {
            Report(WriteErrorCaption(), WriteErrorText(path, error));
            return false;
        }
        return true;
    }

  private:
    QSize Size;
    TMDIClient Client;
};

// The windows of the pictures, all made here: the one-curve window of column `curves[0]` against
// time that start-up opens, or, with `multi`, the multi-curve window of the columns `curves`.
std::unique_ptr<TChildGraphWindow> MakeExportWindow(TMDIClient& client,
                                                    const std::shared_ptr<const TDataFile>& file,
                                                    const std::vector<std::size_t>& curves,
                                                    bool multi) {
    if (!multi) {
        return std::make_unique<TChildGraphWindow>(client, file, 0, curves[0], false);
    }
    return std::make_unique<TChildMultiGraphWindow>(client, file, 0, curves, false);
}

// One picture per start-up window: each column after the first against time, for the first
// columns as start-up opens them.
int ExportEachColumn(const TExportRequest& request, TPictureFormat format,
                     const std::shared_ptr<const TDataFile>& file) {
    const std::span<const std::string> columnNames = file->ColumnNames();
    if (columnNames.size() < 2) {
        Report(QStringLiteral("Erreur d'appel"),
               QStringLiteral("Aucune courbe à tracer dans le fichier ") +
                   DecodeText(request.DataFile));
        return 1;
    }
    const std::size_t count = std::min<std::size_t>(columnNames.size() - 1,
                                                    std::size_t(TMDIGraphWindow::MaxStartupGraphs));
    std::vector<std::string_view> names;
    for (std::size_t i = 1; i <= count; ++i) {
        names.push_back(columnNames[i]);
    }
    const std::vector<std::string> files = ColumnPictureNames(request.Output, names);
    TExportClient client(request.Width, request.Height);
    for (std::size_t i = 1; i <= count; ++i) {
        if (!client.Write(MakeExportWindow(*client, file, {i}, false), files[i - 1], format)) {
            return 1;
        }
    }
    return 0;
}

// One multi-curve picture of the named columns against time, as "Multi Graphes en fonction du
// temps" opens it.
int ExportColumns(const TExportRequest& request, TPictureFormat format,
                  const std::shared_ptr<const TDataFile>& file) {
    const std::span<const std::string> columnNames = file->ColumnNames();
    std::vector<std::size_t> curves;
    for (const std::string& wanted : request.Columns) {
        const auto found = std::find(columnNames.begin(), columnNames.end(), wanted);
        if (found == columnNames.end()) {
            Report(QStringLiteral("Erreur de selection"),
                   QStringLiteral("Colonne inconnue : ") + DecodeText(wanted));
            return 1;
        }
        curves.push_back(std::size_t(found - columnNames.begin()));
    }
    TExportClient client(request.Width, request.Height);
    return client.Write(MakeExportWindow(*client, file, curves, true), request.Output, format) ? 0
                                                                                               : 1;
}

}  // namespace

int RunExport(const TExportRequest& request) {
    const std::optional<TPictureFormat> format = PictureFormatOf(request.Output);
    if (!format) {
        Report(QStringLiteral("Erreur d'appel"), UnknownPictureTypeText(request.Output));
        return 1;
    }
    const std::shared_ptr<const TDataFile> file = LoadExportData(request.DataFile);
    if (!file) {
        return 1;
    }
    try {
        return request.Columns.empty() ? ExportEachColumn(request, *format, file)
                                       : ExportColumns(request, *format, file);
    } catch (const std::bad_alloc&) {
        Report(QStringLiteral("Erreur d'allocation"), QStringLiteral("Mémoire insuffisante"));
        return 1;
    }
}
