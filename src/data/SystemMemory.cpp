#include "data/SystemMemory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

#include "data/ColumnSummary.h"

namespace {

// The number at the start of `text`, if any.
bool ReadNumber(std::string_view text, std::uint64_t& number) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return false;
    }
    const char* const first = text.data() + start;
    return std::from_chars(first, text.data() + text.size(), number).ec == std::errc{};
}

std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// What the process's cgroup (version 2) still allows: memory.max less memory.current.
std::uint64_t CgroupRoom() {
    std::ifstream membership("/proc/self/cgroup");
    std::string line;
    while (std::getline(membership, line)) {
        if (!line.starts_with("0::")) {
            continue;
        }
        const std::string folder = "/sys/fs/cgroup" + line.substr(3);
        std::uint64_t limit = 0;
        std::uint64_t current = 0;
        if (ReadNumber(FirstLine(folder + "/memory.max"), limit) &&
            ReadNumber(FirstLine(folder + "/memory.current"), current)) {
            return limit > current ? limit - current : 0;
        }
    }
    return std::numeric_limits<std::uint64_t>::max();
}

}  // namespace

std::uint64_t AvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    std::uint64_t available = std::numeric_limits<std::uint64_t>::max();
    while (std::getline(meminfo, line)) {
        std::uint64_t kib = 0;
        if (line.starts_with("MemAvailable:") &&
            ReadNumber(std::string_view(line).substr(13), kib)) {
            available = kib * 1024;
            break;
        }
    }
    return std::min(available, CgroupRoom());
}

std::uint64_t StoreBytes(std::span<const std::uint64_t> counts) {
    std::uint64_t bytes = 0;
    for (const std::uint64_t count : counts) {
        bytes += count * sizeof(double);
        for (const TValueSummary::TLevelShape& level : TValueSummary::LevelShapes(count)) {
            bytes += level.Count * level.ElementSize;
        }
    }
    return bytes;
}
