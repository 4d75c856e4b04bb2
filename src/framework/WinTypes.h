// Basic types and the Win32-style constants the windows use, with the Win32 values.
#pragma once

#include <cstdint>

using uint = unsigned int;

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Half-open rectangle: left <= x < right, top <= y < bottom.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(const TPoint& p) const {
        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }
    TRect OffsetBy(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A Win32 COLORREF: 0x00BBGGRR.
class TColor {
  public:
    constexpr TColor() = default;
    constexpr TColor(int r, int g, int b)
        : Value(uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16) {}
    static constexpr TColor FromColorRef(uint32_t ref) {
        TColor c;
        c.Value = ref & 0xFFFFFF;
        return c;
    }
    constexpr int Red() const { return Value & 0xFF; }
    constexpr int Green() const { return (Value >> 8) & 0xFF; }
    constexpr int Blue() const { return (Value >> 16) & 0xFF; }
    constexpr uint32_t ColorRef() const { return Value; }
    friend constexpr bool operator==(const TColor&, const TColor&) = default;

  private:
    uint32_t Value = 0;
};

// Dialog and message box results.
enum : int { IDOK = 1, IDCANCEL = 2 };

// Message box styles.
enum : uint {
    MB_OK = 0x00,
    MB_ICONHAND = 0x10,
    MB_ICONEXCLAMATION = 0x30,
};

// Pen styles.
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
};

// Text alignment flags.
enum : uint {
    TA_LEFT = 0,
    TA_TOP = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

// Raster operations.
enum : int {
    R2_NOT = 6,
    R2_COPYPEN = 13,
};

// Clipboard formats and mapping modes.
enum : uint {
    CF_METAFILEPICT = 3,
    MM_TEXT = 1,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

// Help engine commands.
enum : uint {
    HELP_CONTENTS = 3,
    HELP_HELPONHELP = 4,
};

// Printer set-up flag.
enum : uint32_t { PD_PRINTSETUP = 0x40 };

// Colour dialog flag.
enum : uint32_t { CC_RGBINIT = 0x01 };

// Messages dispatched through the response tables.
enum : uint {
    WM_SIZE = 0x0005,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_KEYDOWN = 0x0100,
};

// The virtual keys that reach the windows as WM_KEYDOWN.
enum : uint {
    VK_ESCAPE = 0x1B,
};

// A key's flags: the key was down before this message (an automatic repeat).
enum : uint { KF_REPEAT = 0x4000 };

// Control notification codes.
enum : uint {
    BN_CLICKED = 0,
    LBN_SELCHANGE = 1,
    CBN_SELCHANGE = 1,
};

// Scroll bar notification codes.
enum : uint {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// Size types of WM_SIZE.
enum : uint {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};
