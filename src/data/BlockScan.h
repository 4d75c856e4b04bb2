#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the counting pass learns of one block of the body, on its own: enough for a serial
// walk over the blocks to tell where each block's values go.
struct TBlockScan {
    std::uint64_t Starts = 0;     // token starts, counting the block's first token byte as one
    std::uint64_t LineFeeds = 0;  // LFs before any Ctrl-Z
    std::size_t EndOfFile = std::string_view::npos;  // offset of the block's first Ctrl-Z
    bool HasNonCr = false;       // the block holds a byte other than CR before any Ctrl-Z
    bool StartsInToken = false;  // its first byte other than CR belongs to a token
    bool EndsInToken = false;    // and so does its last one
    // A NUL before any Ctrl-Z: no text holds one, so the token that does is refused and nothing
    // after this block need be read.
    bool HasNul = false;
};

TBlockScan ScanBlock(std::string_view bytes);
