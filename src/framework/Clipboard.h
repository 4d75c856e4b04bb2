// The clipboard, opened for a window: emptied, given a picture, and handed to the desktop when
// closed.
#pragma once

#include <QMimeData>
#include <memory>

#include "framework/WinTypes.h"

class TMetaFilePict;
class TWindow;

class TClipboard {
  public:
    // MIME names of the picture's formats.
    static constexpr const char* WmfMime = "image/x-wmf";
    // The name under which LibreOffice looks for a Windows Metafile on X11 and Wayland.
    static constexpr const char* OfficeWmfMime =
        "application/x-openoffice-wmf;windows_formatname=\"Image WMF\"";
    static constexpr const char* SvgMime = "image/svg+xml";

    // A Qt program's clipboard can't be busy: no other program holds it open, and any window
    // may set it, so opening always succeeds.
    explicit TClipboard(TWindow& owner);
    // Closes the clipboard: what was put on it since it was emptied becomes the desktop's
    // clipboard content, unless the clipboard closes because an exception (out of memory while
    // the picture's forms were made) leaves its scope: the desktop's content then stays.
    ~TClipboard();
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    // Drops what the desktop's clipboard holds, once the clipboard closes.
    bool EmptyClipboard();
    // CF_METAFILEPICT only. The desktop gets the metafile's bytes and, for the programs that
    // read no metafile, the same picture as SVG and as an image, all at the client size. A Qt
    // program can't add to another program's clipboard content: this replaces it, emptied or
    // not.
    bool SetClipboardData(uint format, const TMetaFilePict& picture);

  private:
    std::unique_ptr<QMimeData> Pending;  // what the clipboard gets when it closes
    const int ExceptionsOnOpen;          // std::uncaught_exceptions() when it was opened
};
