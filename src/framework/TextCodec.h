// The system's texts (column names, file names, labels) are 8-bit byte strings. They are shown
// decoded as UTF-8 when they are valid UTF-8, else as Windows-1252, and pictures store them in
// Windows-1252.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// UTF-8 when the bytes are valid UTF-8 (strictly: no overlong forms, no surrogates, nothing
// above U+10FFFF), else Windows-1252. Every character is kept, NUL included, but for a leading
// UTF-8 byte order mark, which is a signature rather than text.
QString DecodeText(std::string_view bytes);

// Windows-1252 to Unicode. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control characters of the same value, so no byte is lost.
QString DecodeWindows1252(std::string_view bytes);

// Unicode to Windows-1252, one byte per character: '?' for each character the code page cannot
// hold (a surrogate pair counts as one character). The inverse of DecodeWindows1252.
std::string EncodeWindows1252(QStringView text);
