// Differential fuzzing of the reading of both formats: the parallel reader, with blocks so small
// that nearly every record crosses a boundary, must give what the reference reader gives, to
// the bit; and a file followed from a load of its first half must end as the whole load.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "FuzzBlocks.h"
#include "data/DelimitedReader.h"
#include "data/Loader.h"
#include "data/WorkerPool.h"

namespace {

bool SameValues(const TDdoubleColl& a, const TDdoubleColl& b) {
    if (a.GetItemsInContainer() != b.GetItemsInContainer()) {
        return false;
    }
    for (std::size_t i = 0; i < a.GetItemsInContainer(); ++i) {
        const bool same = std::isnan(a[i]) ? std::isnan(b[i])
                                           : std::bit_cast<std::uint64_t>(a[i]) ==
                                                 std::bit_cast<std::uint64_t>(b[i]);
        if (!same) {
            return false;
        }
    }
    return true;
}

bool SameStore(const TColumnStore& a, const TColumnStore& b) {
    if (a.Names != b.Names || a.Columns.size() != b.Columns.size()) {
        return false;
    }
    for (std::size_t j = 0; j < a.Columns.size(); ++j) {
        if (!SameValues(a.Columns[j], b.Columns[j])) {
            return false;
        }
    }
    return true;
}

void Fail(const char* what, const TLoadResult& actual, const TLoadResult& reference) {
    std::fprintf(stderr, "%s differs from the reference reader: \"%s\" / \"%s\"\n", what,
                 actual.Detail.c_str(), reference.Detail.c_str());
    std::abort();
}

void ExpectSame(const TLoadResult& actual, const TLoadResult& reference, const char* what) {
    if (actual.Status != reference.Status || actual.Detail != reference.Detail ||
        actual.Refused != reference.Refused || !(actual.Reading == reference.Reading) ||
        !(actual.Text == reference.Text) || !SameStore(actual.Store, reference.Store)) {
        Fail(what, actual, reference);
    }
}

// Loaded up to the middle, then followed to the end: the whole load's columns, when the first
// half reads as the whole does.
void ExpectFollowingGivesTheWhole(std::string_view bytes, const TLoadResult& whole) {
    if (whole.Status != TLoadStatus::Ok || !whole.Reading.Delimited) {
        return;
    }
    const std::string_view half = bytes.substr(0, bytes.size() / 2);
    const TLoadResult load = ReadDataTextSequential(half);
    if (load.Status != TLoadStatus::Ok || !(load.Reading.Dialect == whole.Reading.Dialect) ||
        load.Reading.HeaderLine != whole.Reading.HeaderLine ||
        load.Reading.UnitsLine != whole.Reading.UnitsLine ||
        load.Reading.SkippedLines != whole.Reading.SkippedLines ||
        load.Reading.Columns.size() != whole.Reading.Columns.size()) {
        return;
    }
    for (std::size_t i = 0; i < load.Reading.Columns.size(); ++i) {
        const TColumnReading& a = load.Reading.Columns[i];
        const TColumnReading& b = whole.Reading.Columns[i];
        if (a.Name != b.Name || a.Kind != b.Kind || !(a.Form == b.Form)) {
            return;
        }
    }
    const std::optional<TDelimitedFollowState> state =
        StartDelimitedFollowing(TMemorySource(half), load);
    if (!state) {
        Fail("starting to follow", load, whole);
    }
    const TDelimitedStep step =
        ParseDelimitedAppended(*state, bytes.substr(state->Cursor.Offset), true);
    if (step.Status == TRecordStatus::Retracted) {
        return;  // a row taken back: the follower reads the file again whole
    }
    if (step.Status != TRecordStatus::Ok) {
        Fail("following from the middle", load, whole);
    }
    TColumnStore store = load.Store;
    ApplyDelimitedChunk(store, step.Chunk);
    if (!SameStore(store, whole.Store)) {
        Fail("following from the middle", load, whole);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TLoadResult reference = ReadDataTextSequential(bytes);
    ExpectSame(ReadDataText(bytes), reference, "ReadDataText");
    ForEachFuzzBlocks(
        [&](const TLoadOptions& options, const TLoaderTuning& tuning, const char* name) {
            ExpectSame(ReadDataText(bytes, options, tuning), reference, name);
        });
    const TDialectChoice& forced = FuzzDialect(size);
    const TLoadResult forcedReference = ReadDataTextSequential(bytes, forced);
    static TWorkerPool pool(1);
    ExpectSame(ReadDataText(bytes, {2, {}, forced}, {3, 0, &pool}), forcedReference,
               "a forced dialect in blocks of 3");
    ExpectFollowingGivesTheWhole(bytes, reference);
    return 0;
}
