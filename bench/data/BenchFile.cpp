#include "BenchFile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 5;

// Time in seconds, then four signals: about 12 bytes per value, as a simulation writes them.
void WriteRows(std::FILE* file, int rows) {
    std::vector<char> buffer(1 << 20);
    std::size_t used = 0;
    std::uint64_t state = 12345;
    const auto put = [&](double value, int decimals, char separator) {
        if (buffer.size() - used < 64) {
            std::fwrite(buffer.data(), 1, used, file);
            used = 0;
        }
        char* const at = buffer.data() + used;
        char* const end = std::to_chars(at, at + 63, value, std::chars_format::fixed, decimals).ptr;
        *end = separator;
        used += static_cast<std::size_t>(end - at) + 1;
    };
    std::fputs("Temps\tPosition\tVitesse\tCouple\tCourant\n", file);
    for (int row = 0; row < rows; ++row) {
        put(row * 1e-3, 6, '\t');
        for (int column = 1; column < kColumns; ++column) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            const double value = static_cast<double>(state >> 11) / 9007199254740992.0;
            put(value * 2000.0 - 1000.0, 6, column + 1 < kColumns ? '\t' : '\n');
        }
    }
    std::fwrite(buffer.data(), 1, used, file);
}

}  // namespace

std::string EnsureBenchFile(int rows) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("plotix-bench-" + std::to_string(rows) + "x5.txt");
    if (std::filesystem::exists(path)) {
        return path;
    }
    // Written aside and renamed, so that an interrupted run leaves no short file behind.
    const std::filesystem::path partial = path.string() + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + partial.string());
    }
    WriteRows(file, rows);
    if (std::fclose(file) != 0) {
        throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, path);
    return path;
}
