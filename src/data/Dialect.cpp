#include "data/Dialect.h"

#include <charconv>
#include <system_error>

std::optional<std::uint64_t> HeaderLineOf(std::string_view text) {
    std::uint64_t line = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, line);
    if (text.empty() || text[0] < '0' || text[0] > '9' || failure != std::errc() || stop != end) {
        return std::nullopt;
    }
    return line;
}

const TColumnReading* StoredColumnReading(const TFileReading& reading, std::size_t i) {
    for (const TColumnReading& column : reading.Columns) {
        if (column.Kind != TColumnKind::Text && i-- == 0) {
            return &column;
        }
    }
    return nullptr;
}
