#include "remote/SqlText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string Quoted(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(quote);
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == quote) {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7f) {
            // Control bytes in hexadecimal, so that a query reads the same in any log.
            std::array<char, 5> escape;
            std::snprintf(escape.data(), escape.size(), "\\x%02X", byte);
            out.append(escape.data(), 4);
        } else {
            out.push_back(c);
        }
    }
    out.push_back(quote);
    return out;
}

std::string Shortest(double value) {
    std::array<char, 32> text;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    std::string out(text.data(), result.ptr);
    if (out.find_first_of(".e") == std::string::npos) {
        out += ".0";  // a float literal, not an integer one
    }
    return out;
}

// The part of `type` inside `wrapper(...)`, or empty when `type` is not so wrapped.
std::string_view Unwrap(std::string_view type, std::string_view wrapper) {
    if (type.size() > wrapper.size() + 2 && type.starts_with(wrapper) &&
        type[wrapper.size()] == '(' && type.ends_with(')')) {
        return type.substr(wrapper.size() + 1, type.size() - wrapper.size() - 2);
    }
    return {};
}

}  // namespace

std::string QuoteIdentifier(std::string_view name) {
    return Quoted(name, '`');
}

std::string QuoteString(std::string_view text) {
    return Quoted(text, '\'');
}

std::string DoubleLiteral(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "(-inf)";
    }
    if (std::fpclassify(value) == FP_SUBNORMAL) {
        // value = m * 2^-1074 with m below 2^52: both factors below are normal and exact, and so
        // is their product.
        // (Built by appending: GCC 12's -Wrestrict misreads a literal prepended to a temporary.)
        const double half = std::ldexp(1.0, -537);
        std::string product = "(";
        product.append(DoubleLiteral(value / half)).append(" * ").append(DoubleLiteral(half));
        return product + ")";
    }
    std::string text = value < 0 ? "(" : "";
    text.append(Shortest(value));
    return value < 0 ? text + ")" : text;
}

std::string IntegerLiteral(std::int64_t value) {
    std::array<char, 24> text;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    // Through a string, so that no size or sign of the literal changes its type.
    return "toInt64('" + std::string(text.data(), result.ptr) + "')";
}

TColumnType ParseColumnType(std::string_view type) {
    using TKind = TColumnType::TKind;
    TColumnType parsed;
    if (const std::string_view inner = Unwrap(type, "Nullable"); !inner.empty()) {
        parsed.Nullable = true;
        type = inner;
    }
    constexpr std::string_view kIntegers[] = {"Int8",  "Int16",  "Int32",  "Int64",
                                              "UInt8", "UInt16", "UInt32", "UInt64"};
    for (const std::string_view name : kIntegers) {
        if (type == name) {
            parsed.Kind = TKind::Integer;
        }
    }
    if (type == "Float32" || type == "Float64") {
        parsed.Kind = TKind::Float;
    } else if (type == "Date") {
        parsed.Kind = TKind::Date;
    } else if (type == "DateTime" || !Unwrap(type, "DateTime").empty()) {
        parsed.Kind = TKind::DateTime;
    } else if (!Unwrap(type, "Decimal").empty() || !Unwrap(type, "Decimal32").empty() ||
               !Unwrap(type, "Decimal64").empty() || !Unwrap(type, "Decimal128").empty()) {
        parsed.Kind = TKind::Decimal;
    }
    return parsed;
}

std::string ValueExpression(std::string_view name, TColumnType type) {
    std::string value = "toFloat64(" + QuoteIdentifier(name) + ")";
    if (type.Kind == TColumnType::TKind::Date) {
        value += " * 86400";  // days since 1970, in seconds
    }
    if (type.Nullable) {
        value = "ifNull(" + value + ", nan)";
    }
    return "(" + value + ")";
}
