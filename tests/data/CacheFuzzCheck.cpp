#include "CacheFuzzCheck.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

#include "data/CacheFile.h"
#include "data/Loader.h"
#include "data/LoaderTuning.h"

namespace {

namespace fs = std::filesystem;

bool SameStore(const TColumnStore& a, const TColumnStore& b) {
    if (a.Names != b.Names || a.Columns.size() != b.Columns.size()) {
        return false;
    }
    for (std::size_t j = 0; j < a.Columns.size(); ++j) {
        const std::span<const double> x = a.Columns[j].Values();
        const std::span<const double> y = b.Columns[j].Values();
        if (x.size() != y.size() ||
            (!x.empty() && std::memcmp(x.data(), y.data(), x.size_bytes()) != 0)) {
            return false;
        }
    }
    return true;
}

// Every kind of question, over ranges the input picks, and appends after the file's pages.
void Exercise(TDdoubleColl& column, std::string_view picks) {
    const std::size_t n = column.GetItemsInContainer();
    double sum = 0;
    for (const double value : column.Values()) {
        sum += value;
    }
    const auto row = [](double y) { return static_cast<int>(std::clamp(y, -1e6, 1e6)); };
    for (std::size_t i = 0; n > 0 && i + 1 < picks.size() && i < 16; i += 2) {
        const std::size_t first = static_cast<unsigned char>(picks[i]) * n / 256;
        const std::size_t last =
            first + 1 + static_cast<unsigned char>(picks[i + 1]) * (n - first - 1) / 255;
        const TValueRange range = column.RangeExtremes(first, last);
        sum += range.Min + range.Max + column.KnownInOrder(first, last);
        const TRangeRows rows = column.Rows(first, last, row);
        sum += rows.Lo + rows.Hi + rows.BeforeLo + rows.BeforeHi;
        sum += static_cast<double>(column.TrailingRun(first, last, [](double y) { return y > 0; }));
    }
    column.Add(1.5);
    column.ReplaceLast(-2.5);
    const double more[] = {3, 4, 5};
    column.Append(more);
    sum += column.Extremes().Min + column.Extremes().Max;
    // Kept from the optimiser.
    if (sum == 0.123456789) {
        std::fputc('\0', stderr);
    }
}

}  // namespace

std::string CheckCacheInput(std::string_view input, const fs::path& folder) {
    if (input.empty()) {
        return {};
    }
    const std::size_t changes = static_cast<unsigned char>(input[0]) & 0x7f;
    const bool keepHash = (static_cast<unsigned char>(input[0]) & 0x80) != 0;
    if (input.size() < 1 + 5 * changes) {
        return {};
    }
    const std::string_view edits = input.substr(1, 5 * changes);
    const std::string_view text = input.substr(1 + 5 * changes);

    const fs::path source = folder / "data.txt";
    std::ofstream(source, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    TLoadOptions options;
    options.Threads = 2;
    options.Cache = TCacheSettings{(folder / "cache").string(), 0, std::nullopt};
    // One block, as a file this small has by default, without the default's 256 KiB buffer:
    // the sanitizer maps and unmaps a buffer that large at every input.
    const TLoadResult written = LoadColumnFile(
        source.string(), options, TLoaderTuning{std::max<std::size_t>(text.size(), 1)});
    const TLoadResult reference = ParseColumnTextSequential(text);
    if (written.Status != reference.Status || !SameStore(written.Store, reference.Store)) {
        return "a load through the cache differs from the sequential one";
    }
    if (written.Cache != TCacheUse::Written) {
        return {};
    }
    std::ifstream in(fs::directory_iterator(folder / "cache")->path(), std::ios::binary);
    std::string cache((std::istreambuf_iterator<char>(in)), {});
    for (std::size_t i = 0; i < changes && !cache.empty(); ++i) {
        std::uint32_t offset;
        std::memcpy(&offset, edits.data() + 5 * i, 4);
        cache[offset % cache.size()] ^= edits[5 * i + 4];
    }
    TCacheHeader header;
    std::memcpy(&header, cache.data(), sizeof header);
    if (!keepHash && header.HeaderBytes >= sizeof header && header.HeaderBytes <= cache.size()) {
        header.HeaderHash = CacheHeaderHash(std::string_view(cache).substr(0, header.HeaderBytes));
        std::memcpy(cache.data(), &header, sizeof header);
    }

    const int descriptor = ::memfd_create("cache", MFD_CLOEXEC);
    if (descriptor < 0 ||
        ::write(descriptor, cache.data(), cache.size()) != static_cast<ssize_t>(cache.size())) {
        return "cannot write the cache's image";
    }
    TCacheRead read = ReadCacheFile(descriptor, [](const TCacheHeader&) { return true; });
    ::close(descriptor);
    if (read.Status != TCacheStatus::Mapped) {
        return changes == 0 ? "an unchanged cache is refused: " + read.Why : std::string();
    }
    if (changes == 0 && !SameStore(read.Store, reference.Store)) {
        return "an unchanged cache differs from the text";
    }
    for (TDdoubleColl& column : read.Store.Columns) {
        Exercise(column, text);
    }
    return {};
}
