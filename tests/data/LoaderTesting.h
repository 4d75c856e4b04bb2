#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Loader.h"

// What a load should give.
TLoadResult Loaded(std::vector<std::string> names, const std::vector<std::vector<double>>& columns);
TLoadResult Refused(std::string detail);

// Equal status, detail, names and values, bit for bit (so -0.0 differs from 0.0); and the
// columns' summaries of `actual` agree with a plain walk over its values.
void ExpectSameResult(const TLoadResult& actual, const TLoadResult& expected);

// The extremes of values [first, last), not empty, the slow way.
TValueRange PlainExtremes(std::span<const double> values);
// Whether the values never decrease or never increase.
bool PlainInOrder(std::span<const double> values);
// Extremes, IsNonDecreasing and a few ranges' extremes and order against a plain walk.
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

// Takes from this thread, for its lifetime, the capabilities that let root read and write any
// file, so that permission bits count even when the tests run as root; threads started meanwhile
// inherit the restriction.
class TWithoutAccessOverride {
  public:
    TWithoutAccessOverride();
    ~TWithoutAccessOverride();
    TWithoutAccessOverride(const TWithoutAccessOverride&) = delete;
    TWithoutAccessOverride& operator=(const TWithoutAccessOverride&) = delete;

  private:
    __user_cap_header_struct Header{};
    __user_cap_data_struct Saved[2]{};
    bool Restore = false;
};

// The fuzz targets' seeds and the fixtures made of what fuzz runs found (fixtures/fuzz_*.txt).
std::vector<std::filesystem::path> FuzzInputs();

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
