// The only ways outside text and numbers enter a query: names as quoted identifiers or strings,
// numbers formatted here, so that no name or value can change what a query does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Backquoted, with backslash escapes: every byte of the name, whatever it is, reaches the server
// as that byte of one identifier.
std::string QuoteIdentifier(std::string_view name);
// Single-quoted, with the same escapes.
std::string QuoteString(std::string_view text);

// A Float64 literal the server reads back to the same bits: the shortest decimal form that does
// (in parentheses when negative), never an integer literal; a subnormal number, which the server's
// reader refuses, as the exact product of two normal ones; inf and nan as such.
std::string DoubleLiteral(double value);
// An Int64, whatever its size.
std::string IntegerLiteral(std::int64_t value);

// A column type as system.columns names it, as far as drawing goes: numbers, dates, and any of
// them Nullable.
struct TColumnType {
    enum class TKind { Unsupported, Integer, Decimal, Float, Date, DateTime };
    TKind Kind = TKind::Unsupported;
    bool Nullable = false;
    bool Drawable() const { return Kind != TKind::Unsupported; }
    // Whether a value may be other than a finite number: NaN or an infinity, or NULL.
    bool MayBeNonFinite() const { return Nullable || Kind == TKind::Float; }
};
TColumnType ParseColumnType(std::string_view type);

// The column's values as Float64: dates as seconds since 1970 UTC, NULL as nan.
std::string ValueExpression(std::string_view name, TColumnType type);
