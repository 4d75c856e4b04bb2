#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/ByteSource.h"
#include "data/Loader.h"

// What a load should give.
TLoadResult Loaded(std::vector<std::string> names, const std::vector<std::vector<double>>& columns);
TLoadResult Refused(std::string detail);

// Equal status, detail, names and values, bit for bit (so -0.0 differs from 0.0); and the
// columns' summaries of `actual` agree with a plain walk over its values.
void ExpectSameResult(const TLoadResult& actual, const TLoadResult& expected);

// The extremes of values, the slow way: missing values left out, the empty range when none is
// present.
TValueRange PlainExtremes(std::span<const double> values);
// Whether the values are all present and never decrease or never increase.
bool PlainInOrder(std::span<const double> values);
// Extremes, missing values, IsNonDecreasing and a few ranges' extremes and order against a plain
// walk.
testing::AssertionResult SummaryAgrees(const TDdoubleColl& column);

// The loaders under test, each given the file's bytes: the sequential reference, the parallel
// path with tiny blocks, and both through files, the public entry's choice among them included.
struct TEngine {
    std::string Name;
    std::function<TLoadResult(std::string_view bytes)> Load;
};
const std::vector<TEngine>& Engines();
void ExpectOnEveryEngine(std::string_view bytes, const TLoadResult& expected);

// A file of this process's own temporary directory, removed at exit.
std::filesystem::path WriteTempFile(std::string_view bytes);
std::filesystem::path TempDirectory();

std::string ReadWholeFile(const std::filesystem::path& path);

// The fuzz targets' seeds and the fixtures made of what fuzz runs found (fixtures/fuzz_*.txt).
std::vector<std::filesystem::path> FuzzInputs();

// A file grown by a sparse extension: some text, then NUL bytes up to a size no memory holds.
// Counts the bytes read, and fails the reads past a budget, so that reading on to the end is
// an error at once.
class TSparseSource final : public TByteSource {
  public:
    TSparseSource(std::string text, std::uint64_t size, std::uint64_t budget)
        : Text(std::move(text)), Length(size), Budget(budget) {}
    std::uint64_t Size() const override { return Length; }
    bool Read(std::uint64_t offset, std::span<char> buffer,
              std::string_view& bytes) const override {
        const std::size_t length = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffer.size(), Length - std::min(offset, Length)));
        if ((BytesRead += length) > Budget) {
            return false;
        }
        std::fill_n(buffer.data(), length, '\0');
        if (offset < Text.size()) {
            Text.copy(buffer.data(), std::min(length, Text.size() - offset), offset);
        }
        bytes = std::string_view(buffer.data(), length);
        return true;
    }
    mutable std::atomic<std::uint64_t> BytesRead{0};

  private:
    std::string Text;
    std::uint64_t Length;
    std::uint64_t Budget;
};

// Random inputs from a fixed seed.
using TRandom = std::mt19937_64;

inline std::size_t Pick(TRandom& random, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

inline std::string Digits(TRandom& random, std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) {
        digits += static_cast<char>('0' + Pick(random, 10));
    }
    return digits;
}

inline std::string Repeat(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

// Test names from table entries.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.Name;
}
