// The fuzz target's rules over its corpus and its fixtures (the inputs that once broke a rule,
// kept as fuzz_* files beside the corpus): `make test` checks them on every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ExportFuzzCheck.h"

namespace {

TEST(ExportFuzzCorpus, EveryInputKeepsEveryRule) {
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLOTIX_EXPORT_FUZZ_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(ExportInputFault(bytes), "") << entry.path().filename();
        ++inputs;
    }
    EXPECT_GT(inputs, 10u) << "the corpus is there";
}

}  // namespace
