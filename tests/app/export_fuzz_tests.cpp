// The fuzz target's rules over its seed inputs and its fixtures (fixtures/fuzz_export_*.txt, the
// inputs that once broke a rule): `make test` checks them on every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ExportFuzzCheck.h"

namespace {

TEST(ExportFuzzInputs, EverySeedAndFixtureKeepsEveryRule) {
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(PLOTIX_EXPORT_FUZZ_CORPUS)) {
        inputs.push_back(entry.path());
    }
    const std::size_t seeds = inputs.size();
    for (const auto& entry : std::filesystem::directory_iterator(PLOTIX_EXPORT_FUZZ_FIXTURES)) {
        if (entry.path().filename().string().starts_with("fuzz_export_")) {
            inputs.push_back(entry.path());
        }
    }
    EXPECT_GT(seeds, 10u) << "the seeds are there";
    EXPECT_GT(inputs.size(), seeds) << "the fixtures are there";
    for (const std::filesystem::path& path : inputs) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(ExportInputFault(bytes), "") << path.filename();
    }
}

}  // namespace
