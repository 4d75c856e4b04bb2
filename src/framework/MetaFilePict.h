// A closed recording on its way to the clipboard, with the fields of a METAFILEPICT.
#pragma once

#include <optional>

#include "framework/MetaFile.h"

class TClipboard;

class TMetaFilePict {
  public:
    // The picture of a window whose client area is `size` pixels.
    TMetaFilePict(TMetaFileDC recording, TSize size);

    // The METAFILEPICT fields: the picture is scaled to whatever frame the reader gives it, and
    // suggests no size of its own.
    static constexpr uint MapMode = MM_ANISOTROPIC;
    static constexpr int XExt = 0;
    static constexpr int YExt = 0;

    // Null once the picture has gone to the clipboard.
    const TMetaFileDC* Recording() const { return Picture ? &*Picture : nullptr; }
    TSize Size() const { return PictureSize; }

    // Puts the picture on the open clipboard, which owns it from then on.
    bool ToClipboard(TClipboard& clipboard);

  private:
    std::optional<TMetaFileDC> Picture;
    TSize PictureSize;
};
