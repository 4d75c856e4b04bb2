#include "framework/MetaFilePict.h"

#include "framework/Clipboard.h"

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
