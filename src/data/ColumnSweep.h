// A curve's pixel columns, one question each: which rows of the data a column covers and the
// rows their ordinates take.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/ColumnStore.h"

// Walks the rows [from, count) of two columns, keys and values, one run of rows with equal keys
// at a time, for the keys from `lowest` to `highest`: `key` maps a key column's value to its key
// and must never decrease over those rows; `row` maps a value to its row, as TDdoubleColl::Rows
// asks. The walk costs what its runs cost, not what their rows do: each run's end is searched
// for, guessing it as long as the run before, and each run's rows come from the value column's
// summary, what the next runs will read being fetched while this one is used.
template <class KeyMap, class RowMap>
class TColumnSweep {
  public:
    struct TRun {
        std::size_t First;  // the rows [First, Last)
        std::size_t Last;
        std::int64_t Key;
        TRangeRows Rows;
    };

    TColumnSweep(const TDdoubleColl& keys, const TDdoubleColl& values, std::size_t count,
                 KeyMap key, RowMap row, std::int64_t lowest, std::int64_t highest,
                 std::size_t from = 0)
        : Keys(keys.Values()), Values(values), KeyOf(key), RowOf(row) {
        At = FirstAbove(from, count, lowest - 1);
        End = FirstAbove(At, count, highest);
    }

    // The next run, false once there is none.
    bool Next(TRun& run) {
        if (At >= End) {
            return false;
        }
        const std::size_t first = At;
        const std::int64_t key = KeyOf(Keys[first]);
        // Runs of many rows each wait on memory far apart in the values; the next run likely
        // holds as many, so what it reads is fetched while this one is used. Short runs read
        // next to each other, which the processor fetches ahead itself.
        if (Length >= TDdoubleColl::kStretch) {
            FetchAhead(first);
        }
        const std::size_t last = RunEnd(first, key);
        Length = last - first;
        run = {first, last, key, Values.Rows(first, last, RowOf)};
        At = last;
        return true;
    }

  private:
    // For the runs after the one starting at `first`, taken to hold Length rows each: the
    // summary entries of the one after next, and for the next one the key its search probes
    // first and the values that Rows reads, found from its entries fetched a run ago.
    void FetchAhead(std::size_t first) const {
        const std::size_t next = first + Length;
        if (next + Length < End) {
            __builtin_prefetch(Keys.data() + next + Length);
        }
        Values.PrefetchSummary(next + Length, next + 2 * Length);
        Values.Prefetch(next, next + Length);
    }

    // The first row in [from, to) whose key is above `key`, or `to`.
    std::size_t FirstAbove(std::size_t from, std::size_t to, std::int64_t key) const {
        while (from < to) {
            const std::size_t mid = from + (to - from) / 2;
            if (KeyOf(Keys[mid]) <= key) {
                from = mid + 1;
            } else {
                to = mid;
            }
        }
        return from;
    }

    // The first row after `first`, before End, whose key is above `key`, or End. The search
    // goes out from the guess in doubling steps, so that it reads near the answer when the
    // guess is close, before the binary search.
    std::size_t RunEnd(std::size_t first, std::int64_t key) const {
        std::size_t lo = first + 1;  // the answer lies in [lo, hi]
        std::size_t hi = End;
        const std::size_t probe = first + std::max<std::size_t>(Length, 1);
        if (probe >= End) {
            return FirstAbove(lo, hi, key);
        }
        std::size_t step = 1;
        if (KeyOf(Keys[probe]) <= key) {
            std::size_t known = probe;  // its key is at most `key`
            while (End - known > step) {
                const std::size_t next = known + step;
                if (KeyOf(Keys[next]) > key) {
                    hi = next;
                    break;
                }
                known = next;
                step *= 2;
            }
            lo = known + 1;
        } else {
            hi = probe;  // its key is above `key`
            while (hi - lo >= step) {
                const std::size_t previous = hi - step;
                if (KeyOf(Keys[previous]) <= key) {
                    lo = previous + 1;
                    break;
                }
                hi = previous;
                step *= 2;
            }
        }
        return FirstAbove(lo, hi, key);
    }

    std::span<const double> Keys;
    const TDdoubleColl& Values;
    KeyMap KeyOf;
    RowMap RowOf;
    std::size_t At = 0;      // the next run's first row
    std::size_t End = 0;     // the rows from here on have keys above `highest`
    std::size_t Length = 1;  // the rows of the run before
};
