// "&Exporter...": a save dialog, then the window's picture written in the format of the name's
// extension.
#include "graph/GraphExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/FileReplace.h"
#include "framework/MetaFile.h"
#include "framework/Modal.h"
#include "framework/PainterDc.h"
#include "framework/TextCodec.h"
#include "framework/Wmf.h"
#include "graph/GraphPicture.h"
#include "graph/GraphView.h"
#include "graph/GraphWindow.h"

namespace {

struct TFormatEntry {
    TPictureFormat Format;
    const char* Extension;
    const char* Filter;  // as the save dialog lists it
};

constexpr TFormatEntry Formats[] = {
    {TPictureFormat::Png, "png", "Images PNG (*.png)"},
    {TPictureFormat::Svg, "svg", "Dessins SVG (*.svg)"},
    {TPictureFormat::Pdf, "pdf", "Documents PDF (*.pdf)"},
    {TPictureFormat::Wmf, "wmf", "Métafichiers Windows (*.wmf)"},
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Draws a picture on a device context over the client area (0, 0, size), clipped to it.
using TPaint = std::function<void(TDC&)>;

// The recording that the copy makes.
TMetaFileDC Recording(const QSize& size, const TPaint& paint) {
    TMetaFileDC dc(TRect{0, 0, size.width(), size.height()});
    paint(dc);
    return dc;
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// SVG, PDF or WMF: the recording replayed at its size, or the copy's file with its placeable
// header. Nothing for PNG, which is pixels.
QByteArray DrawingBytes(const QSize& size, const TPaint& paint, TPictureFormat format) {
    switch (format) {
        case TPictureFormat::Png:
            break;
        case TPictureFormat::Svg:
            return RenderRecordsToSvg(Recording(size, paint), size);
        case TPictureFormat::Pdf:
            return RenderRecordsToPdf(Recording(size, paint), size);
        case TPictureFormat::Wmf: {
            const std::vector<std::uint8_t> wmf =
                WritePlaceableWmf(Recording(size, paint).Records(), {size.width(), size.height()});
            return QByteArray(reinterpret_cast<const char*>(wmf.data()), qsizetype(wmf.size()));
        }
    }
    return {};
}

// Writes `bytes` to `path`, whole or not at all. Returns the error number of a failure, or 0.
int WriteBytes(const QByteArray& bytes, const std::string& path) {
    if (bytes.isEmpty()) {
        // Every format writes something: nothing means the encoder failed, for want of memory.
        return ENOMEM;
    }
    return ReplaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       std::size_t(bytes.size())));
}

// The picture of `graph` on its full view in a client area of `size`, drawn with no window.
QByteArray GraphPictureBytes(const TGraph& graph, TSize size, TPictureFormat format) {
    const QSize client(size.cx, size.cy);
    const TPlotMapping mapping(FullViewOf(graph.Curves), size.cx, size.cy);
    const TPaint paint = [&](TDC& dc) { DrawGraph(dc, mapping, graph); };
    if (format != TPictureFormat::Png) {
        return DrawingBytes(client, paint, format);
    }
    // As a window's image: erased to the window's background, then painted whole.
    QImage image(client, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TPainterDC dc(painter, TRect{0, 0, size.cx, size.cy});
        paint(dc);
    }
    return PngBytes(image);
}

// Asks before an existing file is replaced; the box goes through the modal entry like every
// other.
bool MayReplace(TChildGraphWindow& window, const QString& path) {
    QMessageBox box(window.GetHandle() ? window.GetHandle()->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("Exporter le graphe"));
    box.setText(QStringLiteral("Le fichier ") + path +
                QStringLiteral(" existe déjà. Voulez-vous le remplacer ?"));
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.addButton(QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    ExecModal(box);
    return box.clickedButton() == yes;
}

}  // namespace

std::optional<TPictureFormat> PictureFormatOf(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::string_view last =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string extension(last.substr(dot + 1));
    for (char& c : extension) {
        c = Lower(c);
    }
    for (const TFormatEntry& entry : Formats) {
        if (extension == entry.Extension) {
            return entry.Format;
        }
    }
    return std::nullopt;
}

const char* PictureExtension(TPictureFormat format) {
    for (const TFormatEntry& entry : Formats) {
        if (entry.Format == format) {
            return entry.Extension;
        }
    }
    return "";
}

QByteArray PictureBytes(TChildGraphWindow& window, TPictureFormat format) {
    if (format == TPictureFormat::Png) {
        // What the screen shows: the window's image, with anything still invalid painted.
        window.UpdateWindow();
        return PngBytes(window.GetWindowImage());
    }
    const TRect client = window.GetClientRect();
    return DrawingBytes(
        QSize(client.Width(), client.Height()), [&](TDC& dc) { window.Paint(dc, true, TRect{}); },
        format);
}

int WritePicture(TChildGraphWindow& window, const std::string& path, TPictureFormat format) {
    return WriteBytes(PictureBytes(window, format), path);
}

int WritePicture(const TGraph& graph, TSize size, const std::string& path, TPictureFormat format) {
    return WriteBytes(GraphPictureBytes(graph, size, format), path);
}

std::string FileNamePart(std::string_view name) {
    std::string part(name);
    for (char& c : part) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F) {
            c = '_';
        }
    }
    return part;
}

QString UnknownPictureTypeText(const std::string& path) {
    return QStringLiteral("Type d'image inconnu pour le fichier ") + DecodeText(path) +
           QStringLiteral(" : choisir .png, .svg, .pdf ou .wmf");
}

void TChildGraphWindow::CmExport() {
    // The directory of the last export, for every window: the next one starts there.
    static QString lastDirectory = QDir::currentPath();
    QFileDialog dialog(GetHandle() ? GetHandle()->window() : nullptr,
                       QStringLiteral("Exporter le graphe"), lastDirectory);
    UseFrenchFileDialog(dialog);
    // Asked below, once the extension is known, through the modal entry.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TFormatEntry& entry : Formats) {
        filters << QString::fromUtf8(entry.Filter);
    }
    dialog.setNameFilters(filters);
    dialog.selectFile(DecodeText(FileNamePart(Graph.YName)) + QStringLiteral(".png"));
    if (ExecModal(dialog) != IDOK || dialog.selectedFiles().isEmpty()) {
        return;
    }
    QString chosen = dialog.selectedFiles().constFirst();
    if (QFileInfo(chosen).suffix().isEmpty()) {
        const qsizetype filter = filters.indexOf(dialog.selectedNameFilter());
        chosen +=
            QStringLiteral(".") + QString::fromLatin1(Formats[filter < 0 ? 0 : filter].Extension);
    }
    const std::string path = QFile::encodeName(chosen).toStdString();
    const std::optional<TPictureFormat> format = PictureFormatOf(path);
    if (!format) {
        MessageBox(UnknownPictureTypeText(path), WriteErrorCaption(), MB_OK | MB_ICONHAND);
        return;
    }
    if (QFileInfo::exists(chosen) && !MayReplace(*this, chosen)) {
        return;
    }
    lastDirectory = QFileInfo(chosen).absolutePath();
    try {
        if (const int error = WritePicture(*this, path, *format); error != 0) {
            MessageBox(WriteErrorText(path, error), WriteErrorCaption(), MB_OK | MB_ICONHAND);
        }
    } catch (const std::bad_alloc&) {
        MessageBox(QStringLiteral("Mémoire insuffisante"), QStringLiteral("Erreur d'allocation"),
                   MB_OK | MB_ICONHAND);
    }
}
