#include "MetaFilePict.h"

#include "Clipboard.h"

TMetaFilePict::TMetaFilePict(TMetaFileDC recording, TSize size)
    : Picture(std::move(recording)), PictureSize(size) {}

bool TMetaFilePict::ToClipboard(TClipboard& clipboard) {
    if (!Picture) {
        return false;
    }
    const bool taken = clipboard.SetClipboardData(CF_METAFILEPICT, *this);
    if (taken) {
        Picture.reset();
    }
    return taken;
}
