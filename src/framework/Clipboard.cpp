#include "framework/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <exception>

#include "framework/MetaFilePict.h"
#include "framework/Wmf.h"

TClipboard::TClipboard(TWindow&) : ExceptionsOnOpen(std::uncaught_exceptions()) {}

TClipboard::~TClipboard() {
    if (Pending && std::uncaught_exceptions() == ExceptionsOnOpen) {
        QGuiApplication::clipboard()->setMimeData(Pending.release());
    }
}

bool TClipboard::EmptyClipboard() {
    Pending = std::make_unique<QMimeData>();
    return true;
}

bool TClipboard::SetClipboardData(uint format, const TMetaFilePict& picture) {
    const TMetaFileDC* recording = picture.Recording();
    if (format != CF_METAFILEPICT || !recording) {
        return false;
    }
    Pending = std::make_unique<QMimeData>();
    const TSize size = picture.Size();
    // With the map mode and the window extent of the client size, so that a reader that fits
    // the picture to a frame (LibreOffice) takes the whole client area, from the window origin
    // on; a METAFILEPICT's metafile carries no placeable header.
    const std::vector<std::uint8_t> wmf = WriteWmf(recording->Records(), size);
    const QByteArray bytes(reinterpret_cast<const char*>(wmf.data()),
                           static_cast<qsizetype>(wmf.size()));
    Pending->setData(QString::fromLatin1(WmfMime), bytes);
    Pending->setData(QString::fromLatin1(OfficeWmfMime), bytes);
    const QSize pixels(size.cx, size.cy);
    Pending->setData(QString::fromLatin1(SvgMime), RenderRecordsToSvg(*recording, pixels));
    Pending->setImageData(RenderRecordsToImage(*recording, pixels));
    return true;
}
