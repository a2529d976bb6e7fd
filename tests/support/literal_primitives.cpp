/*
 * Implements the byte-level primitives that the step-by-step references use. The text functions
 * first pass their texts through asText, then measure, slice, join or compare them by bytes, with
 * 1-based positions in midText. The numeric helpers wrap std::pow, narrow truncToInt64 to 32 bits
 * and apply the real tolerance.
 */
#include "support/literal_primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "primitives/primitives.h"

namespace vantrigo {

namespace {

// Reads bytes as unsigned, so bytes from 0x80 up compare above ASCII.
constexpr unsigned char byteAt(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

}  // namespace

std::int32_t textLength(std::string_view text) {
    // Texts longer than 2^31 - 1 bytes do not occur: the input box holds far less.
    return static_cast<std::int32_t>(
        std::min<std::size_t>(asText(text).size(), std::numeric_limits<std::int32_t>::max()));
}

std::string leftText(std::string_view text, std::int32_t count) {
    if (count <= 0) return {};
    return std::string(asText(text).substr(0, static_cast<std::size_t>(count)));
}

std::string rightText(std::string_view text, std::int32_t count) {
    if (count <= 0) return {};
    text = asText(text);
    // Takes at most the whole text: rightText("abc", 5) gives "abc", since take is min(3, 5).
    const std::size_t take = std::min(text.size(), static_cast<std::size_t>(count));
    return std::string(text.substr(text.size() - take));
}

std::string midText(std::string_view text, std::int32_t position, std::int32_t count) {
    text = asText(text);
    // Position 1 maps to offset 0, and substr cuts count at the end, so midText("abc", 2, 5) gives
    // "bc".
    if (position < 1 || static_cast<std::size_t>(position) > text.size() || count <= 0) return {};
    return std::string(
        text.substr(static_cast<std::size_t>(position) - 1, static_cast<std::size_t>(count)));
}

std::string joinText(std::string_view first, std::string_view second) {
    first = asText(first);
    second = asText(second);
    std::string joined;
    joined.reserve(first.size() + second.size());
    joined.append(first).append(second);
    return joined;
}

std::int32_t compareText(std::string_view a, std::string_view b) {
    a = asText(a);
    b = asText(b);
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (byteAt(a, i) != byteAt(b, i)) return byteAt(a, i) < byteAt(b, i) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // Equal up to the shorter length, so the shorter one sorts first.
    return a.size() < b.size() ? -1 : 1;
}

std::int32_t charCode(std::string_view text) {
    text = asText(text);
    if (text.empty()) return 0;
    // Going through signed char makes bytes above 0x7F negative.
    return static_cast<std::int32_t>(static_cast<signed char>(text.front()));
}

std::string charFromCode(std::int32_t code) {
    const auto byte = static_cast<unsigned char>(code & 0xFF);
    // Code 256 has low byte 0, so it gives an empty text.
    if (byte == 0) return {};
    return std::string(1, static_cast<char>(byte));
}

double power(double base, double exponent) { return std::pow(base, exponent); }

std::int32_t truncToInt32(double value) {
    // Going through uint32_t keeps only the low 32 bits: 4294967297.0 becomes 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(truncToInt64(value)));
}

// A difference within kRealTolerance does not count as less.
bool realLess(double a, double b) { return a - b < -kRealTolerance; }

}  // namespace vantrigo
