// Slicing, joining and comparing with any positions and counts, against the
// byte rules written out on std::string: no position or count, however far out
// of range or negative, reads outside the text or gives another result.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "primitives/primitives.h"
#include "radix/radix.h"
#include "support/literal_primitives.h"
#include "support/literal_steps.h"

namespace {

using namespace vantrigo;

// A count of zero or below gives an empty text, and substr clamps a count past the end, so "abc"
// with 5 gives "abc".
std::string expectedLeft(std::string_view text, std::int64_t count) {
    if (count <= 0) return {};
    return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

std::string expectedRight(std::string_view text, std::int64_t count) {
    if (count <= 0) return {};
    // Clamping the count to the size keeps the start at zero or above: "abc" with 2 starts at 1
    // and gives "bc".
    const std::size_t take = std::min<std::size_t>(text.size(), static_cast<std::size_t>(count));
    return std::string(text.substr(text.size() - take));
}

std::string expectedMid(std::string_view text, std::int64_t position, std::int64_t count) {
    const auto length = static_cast<std::int64_t>(text.size());
    // Positions are 1-based; a position outside 1 to length, or a count of zero or below, gives an
    // empty text.
    if (position < 1 || position > length || count <= 0) return {};
    // Worked in 64 bits, so int32 position and count cannot overflow: "abcde" at 4 for 9 gives
    // last = min(12, 5) = 5 and substr(3, 2) = "de".
    const std::int64_t last = std::min(position + count - 1, length);
    return std::string(text.substr(static_cast<std::size_t>(position - 1),
                                   static_cast<std::size_t>(last - position + 1)));
}

// Folds std::string::compare's result of any size onto -1, 0 or 1, the values compareText is
// checked against.
std::int32_t sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ByteReader reader(data, size);
    const auto position = reader.integer<std::int32_t>();
    const auto count = reader.integer<std::int32_t>();
    const std::string_view first = reader.text();
    const std::string_view second = reader.rest();
    const std::string_view a = asText(first);
    const std::string_view b = asText(second);

    FUZZ_CHECK(textLength(first) == static_cast<std::int32_t>(a.size()));
    FUZZ_CHECK(leftText(first, count) == expectedLeft(a, count));
    FUZZ_CHECK(rightText(first, count) == expectedRight(a, count));
    FUZZ_CHECK(midText(first, position, count) == expectedMid(a, position, count));
    // Positions inside the text, where a small fuzzer input rarely lands.
    if (!a.empty()) {
        // The unsigned cast keeps the remainder non-negative: position -1 on a 3-byte text is
        // 4294967295 % 3 = 0, so inside is 1.
        const std::int32_t inside =
            1 + static_cast<std::int32_t>(static_cast<std::uint32_t>(position) % a.size());
        FUZZ_CHECK(midText(first, inside, count) == expectedMid(a, inside, count));
        FUZZ_CHECK(midText(first, inside, 1) == std::string(1, a[inside - 1]));
    }

    FUZZ_CHECK(joinText(first, second) == std::string(a) + std::string(b));
    FUZZ_CHECK(compareText(first, second) == sign(a.compare(b)));
    FUZZ_CHECK(compareText(second, first) == -compareText(first, second));
    FUZZ_CHECK(compareText(first, a) == 0);

    // A first byte of 0x80 or above is expected as a negative code.
    FUZZ_CHECK(charCode(first) == (a.empty() ? 0 : static_cast<signed char>(a.front())));
    const std::string single = charFromCode(count);
    // Only the low byte of the code is expected to count: 256 gives an empty text, 321 one
    // character.
    FUZZ_CHECK(single.size() == ((count & 0xFF) == 0 ? 0u : 1u));
    if (!single.empty()) FUZZ_CHECK((charCode(single) & 0xFF) == (count & 0xFF));

    FUZZ_CHECK(stripLeadingZeros(first) == literal::stripLeadingZeros(first));
    return 0;
}
