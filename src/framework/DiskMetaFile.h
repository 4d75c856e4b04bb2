// The file form of the recording device context: the picture is also written to a Windows
// Metafile file when the device context is closed.
#pragma once

#include <string>

#include "framework/MetaFile.h"
#include "framework/MetaFilePict.h"

class TWindow;

class TDiskMetaFileDC : public TMetaFileDC {
  public:
    // `fileName` is the system's 8-bit text; relative to the current directory unless absolute.
    TDiskMetaFileDC(std::string fileName, const TRect& clientRect);

    // Writes the file, a placeable header in front of the picture, replacing any file of that
    // name, and hands the picture over; the device context holds nothing afterwards. A file that
    // can't be written is reported, in French, in a message box owned by `owner` (or by no
    // window); the picture is whole all the same, so a copy still reaches the clipboard.
    TMetaFilePict Close(TWindow* owner);

  private:
    std::string FileName;
    TSize ClientSize;
};
