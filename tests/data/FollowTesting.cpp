#include "FollowTesting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "FuzzBlocks.h"
#include "data/ByteSource.h"
#include "data/Follow.h"
#include "data/Loader.h"
#include "data/TextRules.h"

namespace {

// Numbers drawn from the input's bytes (FNV-1a, then splitmix64): the same input, the same run.
class TDraw {
  public:
    explicit TDraw(std::string_view bytes) {
        for (const char c : bytes) {
            State = (State ^ static_cast<unsigned char>(c)) * 0x100000001B3;
        }
    }
    // In [0, count), or 0 when count is 0.
    std::size_t Below(std::size_t count) {
        State += 0x9E3779B97F4A7C15;
        std::uint64_t z = State;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        z ^= z >> 31;
        return count == 0 ? 0 : static_cast<std::size_t>(z % count);
    }

  private:
    std::uint64_t State = 0xCBF29CE484222325;
};

bool PlainInOrder(std::span<const double> values) {
    return std::is_sorted(values.begin(), values.end()) ||
           std::is_sorted(values.begin(), values.end(), std::greater<>());
}

TValueRange PlainExtremes(std::span<const double> values) {
    if (values.empty()) {
        return {};
    }
    const auto [min, max] = std::minmax_element(values.begin(), values.end());
    return {*min, *max};
}

bool SameRange(const TValueRange& a, const TValueRange& b) {
    return std::bit_cast<std::uint64_t>(a.Min) == std::bit_cast<std::uint64_t>(b.Min) &&
           std::bit_cast<std::uint64_t>(a.Max) == std::bit_cast<std::uint64_t>(b.Max);
}

// A column with missing values (NaNs), which no plain walk passes over: its summary is the loaded
// column's, over the whole and a few ranges.
std::string SummaryDiffers(const TDdoubleColl& followed, const TDdoubleColl& loaded, TDraw& draw) {
    const std::size_t n = followed.GetItemsInContainer();
    if (!SameRange(followed.Extremes(), loaded.Extremes()) ||
        followed.IsNonDecreasing() != loaded.IsNonDecreasing()) {
        return "the column's extremes or order";
    }
    for (int k = 0; k < 3 && n > 0; ++k) {
        const std::size_t first = draw.Below(n);
        const std::size_t last = first + 1 + draw.Below(n - first);
        if (!SameRange(followed.RangeExtremes(first, last), loaded.RangeExtremes(first, last))) {
            return "the summary of values " + std::to_string(first) + " to " + std::to_string(last);
        }
    }
    return {};
}

// What differs between a followed column and the loaded one, values bit for bit, and between
// its summary and a plain walk over a few ranges.
std::string ColumnDiffers(const TDdoubleColl& followed, const TDdoubleColl& loaded, TDraw& draw) {
    const std::span<const double> values = followed.Values();
    const std::size_t n = values.size();
    if (n != loaded.GetItemsInContainer()) {
        return std::to_string(n) + " values, the load has " +
               std::to_string(loaded.GetItemsInContainer());
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::bit_cast<std::uint64_t>(values[i]) != std::bit_cast<std::uint64_t>(loaded[i])) {
            return "value " + std::to_string(i) + " differs";
        }
    }
    if (std::ranges::any_of(values, [](double v) { return std::isnan(v); })) {
        return SummaryDiffers(followed, loaded, draw);
    }
    if (!(followed.Extremes() == PlainExtremes(values)) ||
        followed.IsNonDecreasing() != std::is_sorted(values.begin(), values.end())) {
        return "the column's extremes or order";
    }
    for (int k = 0; k < 3 && n > 0; ++k) {
        const std::size_t first = draw.Below(n);
        const std::size_t last = first + 1 + draw.Below(n - first);
        const std::span<const double> range = values.subspan(first, last - first);
        if (!(followed.RangeExtremes(first, last) == PlainExtremes(range)) ||
            (followed.KnownInOrder(first, last) && !PlainInOrder(range))) {
            return "the summary of values " + std::to_string(first) + " to " + std::to_string(last);
        }
    }
    return {};
}

// The follower against whole loads of the parts of a file, cut where the draws say.
class TFollowCheck {
  public:
    TFollowCheck(std::string_view file, std::optional<TDialectChoice> table)
        : File(file), Draw(file), Follower(std::move(table)) {}

    std::string Run() {
        std::size_t size = 0;
        if (Draw.Below(2) == 0) {
            size = Draw.Below(File.size() + 1);
            if (std::string differs = Follower.Reload(File.substr(0, size)); !differs.empty()) {
                return differs;
            }
        }
        for (std::size_t parts = 1 + Draw.Below(3); parts > 0; --parts) {
            size = parts == 1 ? File.size() : size + Draw.Below(File.size() - size + 1);
            // Now and then the same size again: nothing new to read.
            for (std::size_t again = Draw.Below(4) == 0 ? 2 : 1; again > 0; --again) {
                const std::string_view image = File.substr(0, size);
                std::string differs = Follower.Grow(image, ReadSize(image));
                if (differs.empty()) {
                    differs = Compare(image);
                }
                if (!differs.empty()) {
                    return "after " + std::to_string(size) + " bytes: " + differs;
                }
            }
        }
        return {};
    }

  private:
    // Small reads or large ones, a few dozen at most: the draws still cut tokens anywhere.
    std::size_t ReadSize(std::string_view image) {
        const std::size_t remaining =
            image.size() - std::min<std::size_t>(Follower.State.Consumed, image.size());
        const std::size_t drawn = Draw.Below(2) == 0 ? 1 + Draw.Below(16) : 1 + Draw.Below(8192);
        return std::max(drawn, remaining / 48 + 1);
    }

    std::string Compare(std::string_view image) {
        const TLoadResult expected = Follower.Load(image);
        const TFollowStatus status = Follower.Status;
        const std::string& detail = Follower.Detail;
        if (expected.Status != TLoadStatus::Ok) {
            return status == TFollowStatus::BadFormat && detail == expected.Detail
                       ? std::string()
                       : "the load says \"" + expected.Detail + "\", following \"" + detail + "\"";
        }
        if (status == TFollowStatus::BadFormat) {
            return "following refuses what the load takes: \"" + detail + "\"";
        }
        const TColumnStore& store = Follower.Store;
        if (store.Names != expected.Store.Names ||
            store.Columns.size() != expected.Store.Columns.size()) {
            return "other names";
        }
        if (expected.Reading.Delimited && !(Follower.Reading == expected.Reading)) {
            return "another account of the columns";
        }
        for (std::size_t j = 0; j < store.Columns.size(); ++j) {
            if (std::string differs =
                    ColumnDiffers(store.Columns[j], expected.Store.Columns[j], Draw);
                !differs.empty()) {
                return "column " + std::to_string(j) + ": " + differs;
            }
        }
        return {};
    }

    std::string_view File;
    TDraw Draw;
    TImageFollower Follower;
};

}  // namespace

TLoadResult TImageFollower::Load(std::string_view image) const {
    return Table ? ReadDataTextSequential(image, *Table) : ParseColumnTextSequential(image);
}

std::string TImageFollower::Reload(std::string_view image) {
    TLoadResult loaded = Load(image);
    State = {};
    std::string differs;
    if (loaded.Status == TLoadStatus::Ok) {
        TFollowResult start =
            StartFollowing(TMemorySource(image), loaded, static_cast<std::int64_t>(image.size()));
        State = std::move(start.State);
        if (start.Status != TFollowStatus::Ok) {
            differs = "following cannot start from the load";
        }
    } else {
        Status = TFollowStatus::BadFormat;
        Detail = loaded.Detail;
    }
    Store = std::move(loaded.Store);
    Reading = std::move(loaded.Reading);
    return differs;
}

std::string TImageFollower::Grow(std::string_view image, std::size_t readSize) {
    // A table not read yet is loaded whole: there is no layout to follow it in.
    if (Table && !State.Delimited) {
        Status = TFollowStatus::Ok;
        return Reload(image);
    }
    while (true) {
        TAppendedBytes appended;
        appended.FileSize = image.size();
        appended.Modified = static_cast<std::int64_t>(image.size());
        appended.Offset = State.Consumed - State.Tail.size();
        appended.Bytes = std::string(
            image.substr(static_cast<std::size_t>(appended.Offset), State.Tail.size() + readSize));
        TFollowResult step = ParseAppended(State, appended);
        Status = step.Status;
        Detail = step.Detail;
        if (Status == TFollowStatus::Rewritten) {
            // Only a header line still open may change what the bytes before meant; a table's
            // rows may be taken back, or its layout change while the file is short.
            return State.HeaderDone && !Table ? "rewritten after a whole header" : Reload(image);
        }
        if (Status != TFollowStatus::Ok) {
            return {};
        }
        ApplyChunk(Store, step.Chunk);
        if (Reading.Delimited) {
            GrowReading(Reading, step.Chunk.Rows);
        }
        State = std::move(step.State);
        if (std::string differs = StateDiffers(image); !differs.empty()) {
            return differs;
        }
        if (State.Consumed == image.size()) {
            return {};
        }
    }
}

// The fingerprints are the image's bytes where they say, and the tokens held are bounded.
std::string TImageFollower::StateDiffers(std::string_view image) const {
    const std::size_t consumed = static_cast<std::size_t>(State.Consumed);
    if (State.Tail.empty() || State.Tail.size() > consumed ||
        State.Tail != image.substr(consumed - State.Tail.size(), State.Tail.size())) {
        return "the tail is not the last bytes consumed";
    }
    const std::size_t headOffset = static_cast<std::size_t>(State.HeadOffset);
    if (State.HeaderDone &&
        (headOffset > consumed || State.Head.empty() != (headOffset == consumed) ||
         State.Head != image.substr(headOffset, State.Head.size()))) {
        return "the head is not the first bytes of the body";
    }
    if (State.Pending.size() > kLongestNumber || State.CountedToken.size() > kLongestNumber) {
        return "a token longer than any number is held";
    }
    return {};
}

std::string FollowAgainstWholeLoads(std::string_view file) {
    if (std::string differs = TFollowCheck(file, std::nullopt).Run(); !differs.empty()) {
        return differs;
    }
    if (std::string differs = TFollowCheck(file, FuzzDialect(file.size())).Run();
        !differs.empty()) {
        return "as a table: " + differs;
    }
    return {};
}
