// Text and number primitives: the byte-exact operations that the radix engine
// and the input guards are built on. The further primitives that only the
// step-by-step references of the tests, benchmarks and fuzzers use (slicing
// and joining texts, powers, ...) are in tests/support/literal_primitives.h.
//
// A text is a run of GBK bytes. Lengths and positions count bytes, positions
// start at 1, and a position or count may split a double-byte character; only
// foldFullWidth knows about pairs. The empty text also stands for "no text".
// A text handed over as std::string_view ends at its first zero byte.
//
// Reals are IEEE doubles. A real becomes an integer only through
// truncToInt64, and reals are compared only by the real comparison rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrigo {

// The tolerance of the real comparison rule: the double nearest to 1e-7.
inline constexpr double kRealTolerance = 1e-7;

// The text a view holds: its bytes up to the first zero byte.
//   asText({"ab\0cd", 5}) == "ab"
constexpr std::string_view asText(std::string_view bytes) noexcept {
    return bytes.substr(0, bytes.find('\0'));
}

// Full-width GBK forms folded to ASCII: "\xA3\xB1\xA3\xB2" (full-width "12") -> "12".
std::string foldFullWidth(std::string_view text);

// The longest leading decimal number (sign, digits, point, exponent with E, e,
// D or d) after folding and blanks, as the nearest double; 0 when there is
// none, an infinity when it overflows.  textToNumber(" 1d3x") == 1000.0
double textToNumber(std::string_view text);
// Sign and decimal digits after folding and blanks, wrapping modulo 2^32.
//   textToInt("4294967295") == -1, textToInt("3.7") == 3
std::int32_t textToInt(std::string_view text);

std::string intToText(std::int32_t value);
std::string int64ToText(std::int64_t value);

// Remainder of the division truncated toward zero: (-9, 8) -> -1, (7.5, 2) -> 1.5.
double realRemainder(double dividend, double divisor);
// floor(value) through truncToInt64, low 32 bits: -2.5 -> -3, 4294967301.0 -> 5.
std::int32_t integerPart(double value);

// Toward zero; NaN, infinities and values outside the 64-bit range give -2^63.
std::int64_t truncToInt64(double value);

// The real comparison rule: greater by more than kRealTolerance.
bool realGreater(double a, double b);

}  // namespace vantrigo
