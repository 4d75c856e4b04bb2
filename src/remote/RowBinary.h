// Reads the server's RowBinary answers: little-endian fixed-size numbers and strings prefixed by
// their length, never past the end of the bytes, whatever they hold.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

static_assert(std::endian::native == std::endian::little, "RowBinary numbers are read in place");

class TRowBinaryReader {
  public:
    explicit TRowBinaryReader(std::span<const char> bytes) : Bytes(bytes) {}

    bool AtEnd() const { return Offset == Bytes.size(); }
    std::size_t Remaining() const { return Bytes.size() - Offset; }

    // Each read is false, leaving `value` as it was, when the bytes end first.
    template <class T>
    bool Read(T& value) {
        if (Remaining() < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, Bytes.data() + Offset, sizeof(T));
        Offset += sizeof(T);
        return true;
    }

    // A string of at most `maxLength` bytes.
    bool ReadString(std::string& value, std::size_t maxLength) {
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t byte = 0;
            if (shift > 63 || !Read(byte)) {
                return false;
            }
            length |= std::uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80)) {
                break;
            }
        }
        if (length > maxLength || length > Remaining()) {
            return false;
        }
        value.assign(Bytes.data() + Offset, length);
        Offset += length;
        return true;
    }

  private:
    std::span<const char> Bytes;
    std::size_t Offset = 0;
};
