#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "data/Loader.h"
#include "data/TextRules.h"

// The reference loader: applies the text-mode rules to a copy first, so that the rest reads a
// plain text, one token after another.
TLoadResult ParseColumnTextSequential(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    TTextExtent extent;
    extent.End = bytes.size();
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (c == kEndOfFile) {
            extent.End = k;
            break;
        }
        if (c != kCarriageReturn) {
            text.push_back(c);
        }
    }
    if (const std::size_t lineFeed = bytes.substr(0, extent.End).find('\n');
        lineFeed != std::string_view::npos) {
        extent.BodyStart = lineFeed + 1;
    }
    const std::size_t headerEnd = text.find('\n');
    if (std::min(headerEnd, text.size()) > kLongestHeader) {
        return HeaderTooLong();
    }
    TColumnStore store;
    store.Names = SplitNames(std::string_view(text).substr(0, headerEnd));
    if (store.Names.empty()) {
        return NoColumnName();
    }
    const std::size_t columns = store.Names.size();
    store.Columns.resize(columns);

    std::uint64_t line = 2;
    std::size_t column = 0;
    std::size_t i = headerEnd == std::string::npos ? text.size() : headerEnd + 1;
    while (true) {
        for (; i < text.size() && IsSpace(text[i]); ++i) {
            line += text[i] == '\n';
        }
        if (i == text.size()) {
            break;
        }
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) {
            ++i;
        }
        const std::string_view token = std::string_view(text).substr(start, i - start);
        const TNumber number = ParseToken(token);
        if (number.Status != TNumberStatus::Ok) {
            return BadToken(line, token, number.Status);
        }
        store.Columns[column].Add(number.Value);
        column = (column + 1) % columns;
    }
    extent.BodyLineFeeds = line - 2;
    return {TLoadStatus::Ok, std::move(store), {}, extent};
}
