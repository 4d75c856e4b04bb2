#include "data/BlockScan.h"

#include <algorithm>
#include <cstring>

#include "data/TextRules.h"

namespace {

inline unsigned IsTokenByte(unsigned char c) {
    return !(c == ' ' || (c >= '\t' && c <= '\r'));
}

inline unsigned IsSpaceOrCr(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Exact count: a token starts at a token byte whose previous byte other than CR is white space.
std::uint64_t CountStartsAcrossCr(std::string_view bytes) {
    std::uint64_t starts = 0;
    bool afterSpace = true;
    for (const char c : bytes) {
        if (c != kCarriageReturn) {
            const bool token = IsTokenByte(static_cast<unsigned char>(c));
            starts += token && afterSpace;
            afterSpace = !token;
        }
    }
    return starts;
}

// Counts as if CR were white space, which is right unless a CR stands between two token bytes,
// and counts the LFs on the way, for the follower's line numbers, while the bytes are at hand.
// Branch-free with byte-wide sums over short runs, so that the compiler vectorises it; a run
// holds a whole number of 16-byte vectors, so that no run ends in a slow tail.
void CountStartsAndLineFeeds(std::string_view bytes, TBlockScan& scan) {
    constexpr std::size_t kRun = 240;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::uint64_t starts = IsTokenByte(p[0]);
    std::uint64_t afterCr = 0;
    std::uint64_t lineFeeds = p[0] == '\n';
    for (std::size_t i = 1; i < n;) {
        const std::size_t stop = std::min(n, i + kRun);
        std::uint8_t runStarts = 0;
        std::uint8_t runAfterCr = 0;
        std::uint8_t runLineFeeds = 0;
        for (; i < stop; ++i) {
            const unsigned token = IsTokenByte(p[i]);
            runStarts += token & IsSpaceOrCr(p[i - 1]);
            runAfterCr += token & (p[i - 1] == '\r');
            runLineFeeds += p[i] == '\n';
        }
        starts += runStarts;
        afterCr += runAfterCr;
        lineFeeds += runLineFeeds;
    }
    scan.Starts = afterCr == 0 ? starts : CountStartsAcrossCr(bytes);
    scan.LineFeeds = lineFeeds;
}

}  // namespace

TBlockScan ScanBlock(std::string_view bytes) {
    TBlockScan scan;
    if (bytes.empty()) {
        return scan;
    }
    if (const void* end = std::memchr(bytes.data(), kEndOfFile, bytes.size())) {
        scan.EndOfFile = static_cast<const char*>(end) - bytes.data();
        bytes = bytes.substr(0, scan.EndOfFile);
    }
    scan.HasNul = std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
    const std::size_t first = bytes.find_first_not_of(kCarriageReturn);
    if (first == std::string_view::npos) {
        return scan;
    }
    scan.HasNonCr = true;
    scan.StartsInToken = IsTokenByte(bytes[first]);
    scan.EndsInToken = IsTokenByte(bytes[bytes.find_last_not_of(kCarriageReturn)]);
    CountStartsAndLineFeeds(bytes, scan);
    return scan;
}
