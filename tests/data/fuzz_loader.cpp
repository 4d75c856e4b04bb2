// Differential fuzzing: the parallel loader, with blocks so small that nearly every token
// crosses a boundary, must give what the sequential reference gives, byte for byte; and the
// number conversion must give what std::from_chars gives on every token.
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzBlocks.h"
#include "data/FastFromChars.h"
#include "data/Loader.h"
#include "data/TextRules.h"

namespace {

bool SameValues(const TDdoubleColl& a, const TDdoubleColl& b) {
    if (a.GetItemsInContainer() != b.GetItemsInContainer()) {
        return false;
    }
    for (std::size_t i = 0; i < a.GetItemsInContainer(); ++i) {
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) {
            return false;
        }
    }
    return true;
}

void ExpectSame(const TLoadResult& actual, const TLoadResult& reference, const char* loader) {
    bool same = actual.Status == reference.Status && actual.Detail == reference.Detail &&
                actual.Store.Names == reference.Store.Names &&
                actual.Store.Columns.size() == reference.Store.Columns.size();
    for (std::size_t j = 0; same && j < actual.Store.Columns.size(); ++j) {
        same = SameValues(actual.Store.Columns[j], reference.Store.Columns[j]);
    }
    if (!same) {
        std::fprintf(stderr, "%s differs from the sequential loader: \"%s\" / \"%s\"\n", loader,
                     actual.Detail.c_str(), reference.Detail.c_str());
        std::abort();
    }
}

void ExpectSameConversion(const char* first, const char* last) {
    double expected = 0.0;
    double actual = 0.0;
    const std::from_chars_result want =
        std::from_chars(first, last, expected, std::chars_format::general);
    const std::from_chars_result got = FastFromChars(first, last, actual);
    if (got.ptr != want.ptr || got.ec != want.ec ||
        std::bit_cast<std::uint64_t>(actual) != std::bit_cast<std::uint64_t>(expected)) {
        std::fprintf(stderr, "FastFromChars differs from from_chars on \"%.*s\"\n",
                     static_cast<int>(last - first), first);
        std::abort();
    }
}

// Each token, from its first byte and from its second (past a sign the loader skips), read to
// its own end, where the byte-wise paths decide, and on to the input's, where the word-wise
// ones do.
void CompareConversions(std::string_view bytes) {
    const char* const end = bytes.data() + bytes.size();
    for (const char* p = bytes.data(); p != end;) {
        if (IsSpace(*p)) {
            ++p;
            continue;
        }
        const char* token = p;
        while (p != end && !IsSpace(*p)) {
            ++p;
        }
        for (const char* first : {token, token + 1}) {
            ExpectSameConversion(first, p);
            ExpectSameConversion(first, end);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CompareConversions(bytes);
    const TLoadResult reference = ParseColumnTextSequential(bytes);
    ExpectSame(ParseColumnText(bytes), reference, "ParseColumnText");
    ForEachFuzzBlocks(
        [&](const TLoadOptions& options, const TLoaderTuning& tuning, const char* name) {
            ExpectSame(ParseColumnText(bytes, options, tuning), reference, name);
        });
    return 0;
}
