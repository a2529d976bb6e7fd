/*
 * Tests for the byte-oriented text and number primitives. The text helpers treat a string as raw
 * bytes that end at the first zero byte. The number readers fold full-width double-byte characters
 * to ASCII before parsing. Each conversion to an integer wraps or falls back to a fixed value
 * instead of failing.
 */
#include "primitives/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/literal_primitives.h"

namespace vantrigo {
namespace {

using namespace std::string_literals;

// The value truncToInt64 is expected to give for NaN, infinities and anything outside the int64
// range.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Lengths count bytes, not characters, and stop at a zero byte, so "ab\0cd" is 2 long. A negative
// count gives an empty slice and an oversized count gives the whole text.
TEST(TextSlicing, CountsBytesAndCutsAtTheEnds) {
    EXPECT_EQ(textLength(""), 0);
    EXPECT_EQ(textLength("\xA3\xB1"), 2);
    EXPECT_EQ(textLength("ab\0cd"s), 2);

    EXPECT_EQ(leftText("abc", 0), "");
    EXPECT_EQ(leftText("abc", -3), "");
    EXPECT_EQ(leftText("abc", 5), "abc");
    EXPECT_EQ(leftText("", 2), "");
    EXPECT_EQ(leftText("\xB0\xA1x", 1), "\xB0");  // splits a double-byte character

    EXPECT_EQ(rightText("abc", 2), "bc");
    EXPECT_EQ(rightText("abc", -1), "");
    EXPECT_EQ(rightText("abc", 9), "abc");

    // midText counts from 1: start 2, length 1 on "abc" gives "b". Start 0 gives nothing, start 3
    // with length 5 is clipped to "c", and an int32-max start or length must not overflow.
    EXPECT_EQ(midText("abc", 0, 1), "");
    EXPECT_EQ(midText("abc", 3, 5), "c");
    EXPECT_EQ(midText("abc", 4, 1), "");
    EXPECT_EQ(midText("abc", 2, 0), "");
    EXPECT_EQ(midText("abc", 2, 1), "b");
    EXPECT_EQ(midText("abc", std::numeric_limits<std::int32_t>::max(), 1), "");
    EXPECT_EQ(midText("abc", 1, std::numeric_limits<std::int32_t>::max()), "abc");
}

// Each argument is cut at its first zero byte before use, so "0x\0FF" behaves as "0x". Its right
// three bytes are "0x", and start 4 lies past its end.
TEST(TextSlicing, ViewsEndAtTheirFirstZeroByte) {
    const std::string bytes = "0x\0FF"s;
    EXPECT_EQ(rightText(bytes, 3), "0x");
    EXPECT_EQ(midText(bytes, 4, 1), "");
    EXPECT_EQ(joinText(bytes, std::string{'1', '\0', '2'}), "0x1");
    EXPECT_EQ(compareText("a\0b"s, "a"), 0);
}

// compareText answers -1, 0 or 1 and compares bytes as unsigned values. Lowercase 'x' (0x78)
// therefore sorts after 'X' (0x58).
TEST(TextJoinAndCompare, ByUnsignedBytes) {
    EXPECT_EQ(joinText("0x", "FF"), "0xFF");
    EXPECT_EQ(joinText("", ""), "");

    EXPECT_EQ(compareText("", std::string_view{}), 0);
    EXPECT_EQ(compareText("0x", "0X"), 1);
    EXPECT_EQ(compareText("0X", "0x"), -1);
    EXPECT_EQ(compareText("\xB0", "0"), 1);  // 0xB0 sorts after '0', not before
    EXPECT_EQ(compareText("0", "0x"), -1);   // a proper prefix sorts first
    EXPECT_EQ(compareText("0x", "0"), 1);
    EXPECT_EQ(compareText("0x", "0x"), 0);
}

// charCode reads only the first byte, as a signed char, so 0xB0 gives -80. charFromCode keeps only
// the low 8 bits, and a zero low byte gives an empty text: 0x130 keeps 0x30, which is "0".
TEST(CharCodes, SignedFirstByteAndLowByteBack) {
    EXPECT_EQ(charCode("0"), 48);
    EXPECT_EQ(charCode(""), 0);
    EXPECT_EQ(charCode("\xB0\xA1"), -80);
    EXPECT_EQ(charCode("\xFF"), -1);

    EXPECT_EQ(charFromCode(49), "1");
    EXPECT_EQ(charFromCode(0), "");
    EXPECT_EQ(charFromCode(256), "");     // low 8 bits are zero
    EXPECT_EQ(charFromCode(0x130), "0");  // low 8 bits only
    EXPECT_EQ(charFromCode(-80), "\xB0");
}

struct FoldCase {
    std::string text;
    std::string folded;
};

// Folding walks the text in pairs from its start. Pairs outside the table are copied unchanged,
// and a high byte with nothing after it is dropped.
TEST(FoldFullWidth, FollowsItsTable) {
    // clang-format off
    const std::vector<FoldCase> cases = {
        {"", ""},
        {"12", "12"},
        {"\xA3\xB1\xA3\xB2", "12"},             // full-width digits
        {"\xA3\xAD\xA3\xB5", "-5"},             // full-width minus and five
        {"\xA3\xA1", "!"},                      // first of the A3 row
        {"\xA3\xFE", "~"},                      // last of the A3 row
        {"\xA3\xA0", "\xA3\xA0"},               // just outside the row: kept as a pair
        {"\xA3\xFF", "\xA3\xFF"},
        {"\xA1\xA1", " "},                      // ideographic space
        {"\xA1\xAB", "~"},
        {"\xA1\xEE\xA1\xEF", "**"},             // white and black stars
        {"\xA1\xA2", "\xA1\xA2"},               // other A1 pairs stay
        {"\xB0\xA1", "\xB0\xA1"},               // a hanzi stays
        {"1\xA3", "1"},                         // a lead byte at the end is dropped
        {"\xA3", ""},
        {"\xA3" "1", "\xA3" "1"},               // any byte completes a pair
        {"\x80\xA3\xB1", "\x80\xA3"},           // pairs go by position: 80 A3, then B1 alone
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(foldFullWidth(c.text), c.folded) << c.text;
}

struct NumberCase {
    std::string text;
    double value;
};

// Up to six ASCII blanks are skipped, then the longest decimal prefix is read. 'd' and 'D' mark an
// exponent like 'e', and an exponent without digits is ignored, so "1e+" is 1. Hex, inf, nan and a
// leading hanzi all read as 0, and a comma ends the number.
TEST(TextToNumber, ReadsTheLongestNumberPrefix) {
    // clang-format off
    const std::vector<NumberCase> cases = {
        {"", 0},          {"a", 0},          {"F", 0},
        {"0x1F", 0},      {" 12", 12},       {"\t\n\v\f\r 7", 7},
        {"12abc", 12},    {"1 2", 1},        {"+7", 7},
        {"-5", -5},       {".5", 0.5},       {"5.", 5},
        {".", 0},         {"-", 0},          {"+.", 0},
        {"+-5", 0},       {"- 5", 0},        {"1e3", 1000},
        {"1E3", 1000},    {"1d3", 1000},     {"1D3", 1000},
        {"1e", 1},        {"1e+", 1},        {"1d-", 1},
        {"1e-2", 0.01},   {"2.5e+1x", 25},   {"5.e1", 50},
        {".5e1", 5},      {"1e3e4", 1000},   {"1.2.3", 1.2},
        {"99999999999", 99999999999.0},
        {"2147483647", 2147483647.0},
        {"17777777777", 17777777777.0},
        {"123456789012345", 123456789012345.0},
        {"\xA3\xB1\xA3\xB2", 12},               // full-width 12
        {"\xA1\xA1\xA3\xAD\xA3\xB5", -5},       // ideographic space, full-width -5
        {"\x80", 0},                            // one high byte: dropped by the fold
        {"\xB0", 0},
        {"\x1c" "5", 0},                        // 0x1C is no blank
        {"inf", 0},        {"nan", 0},          {"0x10", 0},
        {"1,5", 1},
        {"0.1", 0.1},      {"-0.1", -0.1},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(textToNumber(c.text), c.value) << c.text;
}

// Out-of-range magnitudes become signed infinity or zero. Digits far past the double range still
// count when a later exponent brings the value back: 0.(400 zeros)1e100 is 1e-301.
TEST(TextToNumber, OverflowGivesSignedInfinityAndUnderflowZero) {
    EXPECT_EQ(textToNumber("1e400"), kInf);
    EXPECT_EQ(textToNumber("-1e400"), -kInf);
    EXPECT_EQ(textToNumber("1d99999999999999999999"), kInf);
    EXPECT_EQ(textToNumber(std::string(400, '9')), kInf);
    EXPECT_EQ(textToNumber("0." + std::string(400, '0') + "1e100"), 1e-301);  // in range again
    EXPECT_EQ(textToNumber("1e-400"), 0.0);
    EXPECT_EQ(textToNumber("0." + std::string(500, '0') + "1"), 0.0);
    EXPECT_EQ(textToNumber("0.0001e310"), 1e306);
    EXPECT_EQ(textToNumber("0e999999"), 0.0);
    EXPECT_EQ(textToNumber("1e-310"), 1e-310);  // subnormal, still the nearest double
}

// Digits after the halfway point break the tie, so 2^53 + 1 followed by a tiny fraction rounds up
// to 2^53 + 2.
TEST(TextToNumber, IsCorrectlyRoundedForLongTexts) {
    // 2^53 + 1 lies halfway between two doubles; ties go to even.
    EXPECT_EQ(textToNumber("9007199254740993"), 9007199254740992.0);
    EXPECT_EQ(textToNumber("9007199254740993.0000000000000000001"), 9007199254740994.0);
    EXPECT_EQ(textToNumber(std::string(300, '1')), std::stod(std::string(300, '1')));
}

struct IntCase {
    std::string text;
    std::int32_t value;
};

// Only the integer prefix is read ("3.7" gives 3 and "1e3" gives 1), and it wraps modulo 2^32. For
// example, 99999999999 - 23 × 4294967296 = 1215752191, and -4294967295 wraps to 1.
TEST(TextToInt, WrapsModulo2To32) {
    // clang-format off
    const std::vector<IntCase> cases = {
        {"2147483647", 2147483647},  {"2147483648", -2147483647 - 1},
        {"4294967295", -1},          {"4294967296", 0},
        {"99999999999", 1215752191}, {"-5", -5},
        {" +7", 7},                  {"12abc", 12},
        {"", 0},                     {"3.7", 3},
        {"1e3", 1},                  {"0x1F", 0},
        {"- 5", 0},                  {"+-5", 0},
        {"-2147483648", -2147483647 - 1},
        {"-4294967295", 1},
        {"\xA3\xB1\xA3\xB2", 12},
        {"\xA3\xAD\xA3\xB5", -5},
        {"\t\r\n 42", 42},
        {"\xB0\xA1" "12", 0},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(textToInt(c.text), c.value) << c.text;
}

// Formatting writes a sign only for negatives, and the minimum values must print without
// overflowing on negation.
TEST(IntegerTexts, DecimalWithMinusOnly) {
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(-5), "-5");
    EXPECT_EQ(intToText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(intToText(2147483647), "2147483647");
    EXPECT_EQ(int64ToText(-7), "-7");
    EXPECT_EQ(int64ToText(kInt64Min), "-9223372036854775808");
}

// Values closer than kRealTolerance count as equal, so 10.00000005 is not greater than 10 but
// 10.0000002 is. An infinity compares strictly against finite values.
TEST(RealComparison, IsStrictBeyondTheTolerance) {
    EXPECT_FALSE(realGreater(10.00000005, 10));
    EXPECT_TRUE(realGreater(10.0000002, 10));
    EXPECT_FALSE(realLess(9.99999995, 10));
    EXPECT_TRUE(realLess(9.9999998, 10));
    EXPECT_FALSE(realGreater(2147483647, 2147483647));
    EXPECT_TRUE(realGreater(2147483648, 2147483647));
    EXPECT_TRUE(realGreater(kInf, 17777777777.0));
    EXPECT_FALSE(realGreater(-kInf, 0));

    // The constant is checked against an exact byte image copied straight into a double. This is a
    // bitwise equality, not a tolerant one.
    double tolerance = 0;
    const unsigned char bytes[] = {0x48, 0xAF, 0xBC, 0x9A, 0xF2, 0xD7, 0x7A, 0x3E};
    std::memcpy(&tolerance, bytes, sizeof tolerance);  // the constant's exact bits
    EXPECT_EQ(kRealTolerance, tolerance);
}

struct TruncCase {
    double value;
    std::int64_t wide;
    std::int32_t narrow;
};

// Truncation goes toward zero. The 32-bit result is the low 32 bits of the 64-bit one: 4294967301
// gives 5, 2^63 - 1024 gives -1024, and the out-of-range minimum gives 0.
TEST(TruncToInt64, TowardZeroElseMinimum) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    const std::vector<TruncCase> cases = {
        {7.9, 7, 7},
        {-7.9, -7, -7},
        {-0.5, 0, 0},
        {2147483648.0, 2147483648, -2147483647 - 1},
        {4294967296.0, 4294967296, 0},
        {4294967301.0, 4294967301, 5},
        {9223372036854774784.0, 9223372036854774784, -1024},  // largest double below 2^63
        {9223372036854775808.0, kInt64Min, 0},             // 2^63 itself is out of range
        {-9223372036854775808.0, kInt64Min, 0},            // -2^63 is in range
        {1e30, kInt64Min, 0},
        {-1e30, kInt64Min, 0},
        {kInf, kInt64Min, 0},
        {-kInf, kInt64Min, 0},
        {nan, kInt64Min, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Both widths come from the same value, so each case checks that truncToInt32 matches the
        // low half of truncToInt64.
        EXPECT_EQ(truncToInt64(c.value), c.wide) << c.value;
        EXPECT_EQ(truncToInt32(c.value), c.narrow) << c.value;
    }
}

// realRemainder keeps the dividend's sign: -9 mod 8 is -1 and 7.5 mod 2 is 1.5. integerPart rounds
// down (-2.5 gives -3) and wraps to 32 bits (4294967301 gives 5). power reaches 8^341 = 2^1023,
// the largest power of two a double holds, and 8^342 = 2^1026 overflows to infinity.
TEST(RealArithmetic, RemainderIntegerPartAndPower) {
    EXPECT_EQ(realRemainder(-1, 8), -1);
    EXPECT_EQ(realRemainder(-9, 8), -1);
    EXPECT_EQ(realRemainder(9, 8), 1);
    EXPECT_EQ(realRemainder(0, 8), 0);
    EXPECT_EQ(realRemainder(-17, 2), -1);
    EXPECT_EQ(realRemainder(7.5, 2), 1.5);

    EXPECT_EQ(integerPart(7.0), 7);
    EXPECT_EQ(integerPart(-2.5), -3);
    EXPECT_EQ(integerPart(2.5), 2);
    EXPECT_EQ(integerPart(4294967301.0), 5);
    EXPECT_EQ(integerPart(1e300), 0);

    EXPECT_EQ(power(8, 0), 1);
    EXPECT_EQ(power(2, 10), 1024);
    EXPECT_EQ(power(8, 10), 1073741824);
    EXPECT_EQ(power(8, 341), std::ldexp(1.0, 1023));
    EXPECT_EQ(power(8, 342), kInf);
    EXPECT_EQ(power(2, 1024), kInf);
}

}  // namespace
}  // namespace vantrigo
