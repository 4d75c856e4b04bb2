#include "framework/DiskMetaFile.h"

#include "framework/FileReplace.h"
#include "framework/Modal.h"
#include "framework/Window.h"
#include "framework/Wmf.h"

TDiskMetaFileDC::TDiskMetaFileDC(std::string fileName, const TRect& clientRect)
    : TMetaFileDC(clientRect),
      FileName(std::move(fileName)),
      ClientSize{clientRect.Width(), clientRect.Height()} {}

TMetaFilePict TDiskMetaFileDC::Close(TWindow* owner) {
    const int error = ReplaceFile(FileName, WritePlaceableWmf(Records(), ClientSize));
    if (error != 0) {
        const QString caption = WriteErrorCaption();
        const QString text = WriteErrorText(FileName, error);
        if (owner) {
            owner->MessageBox(text, caption, MB_OK | MB_ICONHAND);
        } else {
            ShowMessageBox(nullptr, text, caption, MB_OK | MB_ICONHAND);
        }
    }
    return TMetaFilePict(std::move(*this), ClientSize);
}
