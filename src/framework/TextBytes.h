// The system's texts as bytes, without Qt: whether they are UTF-8, where they may be cut and
// what they read as, by the rule of TextCodec.h (UTF-8 when valid, else Windows-1252).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// RFC 3629: the shortest form only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The longest start of `bytes` of at most `most` bytes that ends between two characters as
// DecodeText reads them: never inside a UTF-8 sequence of valid UTF-8.
std::string_view ShortenedText(std::string_view bytes, std::size_t most);

// The character a Windows-1252 byte stands for; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same value.
char16_t Windows1252Char(unsigned char byte);

// The text DecodeText reads in `bytes`, in UTF-8.
std::string ShownText(std::string_view bytes);
