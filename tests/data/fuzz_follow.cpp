// Differential fuzzing of the follower: a data file written in parts and followed in reads of
// bounded sizes gives after each part what a whole load of it gives (FollowTesting.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FollowTesting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string differs =
        FollowAgainstWholeLoads({reinterpret_cast<const char*>(data), size});
    if (!differs.empty()) {
        std::fprintf(stderr, "following differs from the whole load %s\n", differs.c_str());
        std::abort();
    }
    return 0;
}
