#include "BenchFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DateTime.h"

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

// From 2026-01-01T00:00:00 on, a row every millisecond.
void WriteDatedRows(std::FILE* file, int rows, TBenchDialect dialect) {
    const char separator = dialect == TBenchDialect::Seconds     ? '\t'
                           : dialect == TBenchDialect::Semicolon ? ';'
                                                                 : ',';
    const std::int64_t start = DaysFromCivil(2026, 1, 1) * 86'400;
    std::vector<char> buffer(1 << 20);
    std::size_t used = 0;
    std::uint64_t state = 12345;
    const auto flush = [&] {
        std::fwrite(buffer.data(), 1, used, file);
        used = 0;
    };
    std::fprintf(file, "Temps%cPosition%cVitesse%cCouple%cCourant\n", separator, separator,
                 separator, separator);
    for (int row = 0; row < rows; ++row) {
        if (buffer.size() - used < 256) {
            flush();
        }
        char* at = buffer.data() + used;
        const std::int64_t seconds = start + row / 1000;
        const int millis = row % 1000;
        if (dialect == TBenchDialect::Seconds) {
            at += std::snprintf(at, 64, "%lld.%03d", static_cast<long long>(seconds), millis);
        } else {
            const TCivilDate date = CivilFromDays(seconds / 86'400);
            const std::int64_t second = seconds % 86'400;
            at += std::snprintf(at, 64, "%04lld-%02u-%02uT%02d:%02d:%02d.%03d",
                                static_cast<long long>(date.Year), date.Month, date.Day,
                                static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                                static_cast<int>(second % 60), millis);
        }
        for (int column = 1; column < kColumns; ++column) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            const double value = static_cast<double>(state >> 11) / 9007199254740992.0;
            *at++ = separator;
            char* const number = at;
            at = std::to_chars(at, at + 63, value * 2000.0 - 1000.0, std::chars_format::fixed, 6)
                     .ptr;
            if (dialect == TBenchDialect::Semicolon) {
                std::replace(number, at, '.', ',');
            }
        }
        *at++ = '\n';
        used = static_cast<std::size_t>(at - buffer.data());
    }
    flush();
}

// Makes the file at `path` when absent, written aside and renamed, so that an interrupted run
// leaves no short file behind.
template <class Write>
std::string Ensure(const std::filesystem::path& path, const Write& write) {
    if (std::filesystem::exists(path)) {
        return path;
    }
    const std::filesystem::path partial = path.string() + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + partial.string());
    }
    write(file);
    if (std::fclose(file) != 0) {
        throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, path);
    return path;
}

}  // namespace

std::string EnsureDatedBenchFile(int rows, TBenchDialect dialect) {
    const char* const name = dialect == TBenchDialect::Seconds     ? "seconds.txt"
                             : dialect == TBenchDialect::Semicolon ? "semicolon.csv"
                                                                   : "comma.csv";
    return Ensure(std::filesystem::temp_directory_path() /
                      ("plotix-bench-" + std::to_string(rows) + "-" + name),
                  [&](std::FILE* file) { WriteDatedRows(file, rows, dialect); });
}

std::string EnsureBenchFile(int rows) {
    return Ensure(std::filesystem::temp_directory_path() /
                      ("plotix-bench-" + std::to_string(rows) + "x5.txt"),
                  [&](std::FILE* file) { WriteRows(file, rows); });
}
