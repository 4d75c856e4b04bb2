#include "DiskMetaFile.h"

#include "FileReplace.h"
#include "Modal.h"
#include "Window.h"
#include "Wmf.h"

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
