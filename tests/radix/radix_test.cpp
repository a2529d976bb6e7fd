#include "radix/radix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "radix/hex_routines.h"

namespace vantrigo {
namespace {

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// The reader and writer of each base, so that one table holds all four.
struct Routines {
    int base;
    std::int32_t (*read)(std::string_view);
    std::string (*write)(std::int64_t);  // writeOct alone takes 64 bits
};

const Routines kRoutines[] = {
    {16, readHex, [](std::int64_t v) { return writeHex(static_cast<std::int32_t>(v)); }},
    {10, readDec, [](std::int64_t v) { return writeDec(static_cast<std::int32_t>(v)); }},
    {8, readOct, [](std::int64_t v) { return writeOct(v); }},
    {2, readBin, [](std::int64_t v) { return writeBin(static_cast<std::int32_t>(v)); }},
};

const Routines& routinesOf(int base) {
    return *std::find_if(std::begin(kRoutines), std::end(kRoutines),
                         [base](const Routines& r) { return r.base == base; });
}

struct ReadCase {
    int base;
    std::string text;
    std::int32_t value;
};

// Hexadecimal: digits after an optional lower-case prefix. Decimal: wraps like
// textToInt. Octal: positional, every byte in its place. Binary: positional,
// digits at face value.
TEST(Read, EachBaseByItsRules) {
    // clang-format off
    const std::vector<ReadCase> cases = {
        {16, "", 0},
        {16, "0", 0},
        {16, "0x", 0},
        {16, "1F", 31},
        {16, "1f", 31},
        {16, "0x1F", 31},
        {16, "7FFFFFFF", kMax32},
        {16, "80000000", kMin32},
        {16, "FFFFFFFF", -1},
        {16, "ffffffff", -1},
        {16, "123456789", 0x23456789},  // a ninth digit shifts the first one out
        {16, "0X1F", 0},                // "0x0X1F": the parser stops at 'X'
        {16, "0x0X1F", 0},
        {16, "0x 12", 0},
        {16, " 12", 0},
        {16, "-1", 0},
        {16, "12G4", 0x12},
        {16, "x1", 0},
        {16, "0xx1", 0},
        {16, "\xA3\xB1", 0},            // full-width digits are not folded here
        {10, "", 0},
        {10, "2147483647", kMax32},
        {10, "2147483648", kMin32},
        {10, "4294967295", -1},
        {10, "9999999999", 1410065407},
        {10, "-5", -5},
        {10, "1e10", 1},
        {8, "", 0},
        {8, "17", 15},
        {8, "777", 511},
        {8, "7777777777", 1073741823},
        {8, "17777777777", kMax32},
        {8, "20000000000", kMin32},
        {8, "37777777777", -1},
        {8, "40000000000", 0},
        {8, "77777777777", -1},
        {8, "8", 8},
        {8, "19", 17},
        {8, "1a", 8},
        {8, "a1", 1},
        {8, "-1", 1},
        {8, "\xA3\xB1" "1", 1},  // both bytes of a pair count as 0 in their places
        {8, "1\xA3\xB1", 64},
        {2, "", 0},
        {2, "101", 5},
        {2, std::string(31, '1'), kMax32},
        {2, "1" + std::string(30, '0'), 1073741824},
        {2, std::string(32, '1'), -1},
        {2, "1" + std::string(32, '0'), 0},
        {2, "2", 2},
        {2, "12", 4},
        {2, "1a", 2},
        {2, "9", 9},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(routinesOf(c.base).read(c.text), c.value)
            << "base " << c.base << ": \"" << c.text << '"';
    }
}

// On doubles the weights of long texts are inexact, too large for 64 bits or
// infinite; every such step leaves the 32-bit sum at 0, so only the digits
// below 2^32 count.
TEST(ReadOctBin, LongTextsReadAsTheDoublesGo) {
    EXPECT_EQ(readOct("1" + std::string(16, '0') + "1"), 1);  // 8^17 + 1
    EXPECT_EQ(readOct("1" + std::string(20, '0') + "5"), 5);  // 8^21 = 2^63: trunc gives -2^63
    EXPECT_EQ(readOct("7" + std::string(342, '0')), 0);       // 7 * infinity
    EXPECT_EQ(readOct("7" + std::string(341, '0') + "3"), 3);
    EXPECT_EQ(readOct("9" + std::string(10, '7')), kMax32);  // 10 * 8^10 - 1 wraps
    EXPECT_EQ(readBin("1" + std::string(1024, '0') + "11"), 3);
    EXPECT_EQ(readBin("1" + std::string(52, '0') + "1"), 1);  // 2^53 + 1
    EXPECT_EQ(readBin("1" + std::string(53, '0')), 0);
}

struct WriteCase {
    int base;
    std::int64_t value;
    std::string text;
};

// Hexadecimal: upper case, two's complement. Decimal: signed. Octal: no digit
// for zero and the division loop's own text for negatives. Binary: the bits
// of positive values only.
TEST(Write, EachBaseByItsRules) {
    // clang-format off
    const std::vector<WriteCase> cases = {
        {16, 0, "0"}, {16, 255, "FF"}, {16, kMax32, "7FFFFFFF"}, {16, -1, "FFFFFFFF"},
        {16, kMin32, "80000000"}, {16, 0xABCDEF, "ABCDEF"},
        {10, 0, "0"}, {10, -1, "-1"}, {10, kMin32, "-2147483648"},
        {8, 0, ""},       {8, 1, "1"},        {8, 7, "7"},           {8, 8, "10"},
        {8, 9, "11"},     {8, 63, "77"},      {8, 64, "100"},        {8, 511, "777"},
        {8, 512, "1000"}, {8, kMax32, "17777777777"},
        // 2^63 - 1 becomes 2^63 as a real.
        {8, std::numeric_limits<std::int64_t>::max(), "1000000000000000000000"},
        {8, -1, "-1"},    {8, -7, "-7"},      {8, -8, "-10"},        {8, -9, "-1-1"},
        {8, -64, "-80"},  {8, kMin32, "-2684354560"},
        // 2^63 / 8 = 2^60 leaves a 0 remainder; 2^60's low 32 bits are 0: "00".
        {8, std::numeric_limits<std::int64_t>::min(), ""},
        {2, 0, ""},   {2, 1, "1"},   {2, 2, "10"},   {2, 5, "101"},  {2, 255, "11111111"},
        {2, 1073741824, "1" + std::string(30, '0')},
        {2, kMax32, std::string(31, '1')},
        {2, -1, ""},  {2, kMin32, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(routinesOf(c.base).write(c.value), c.text)
            << "base " << c.base << ": " << c.value;
    }
}

TEST(StripLeadingZeros, KeepsFromTheFirstOtherByte) {
    EXPECT_EQ(stripLeadingZeros(""), "");
    EXPECT_EQ(stripLeadingZeros("0"), "");
    EXPECT_EQ(stripLeadingZeros("000"), "");
    EXPECT_EQ(stripLeadingZeros("007"), "7");
    EXPECT_EQ(stripLeadingZeros("0070"), "70");
    EXPECT_EQ(stripLeadingZeros("0-1"), "-1");
}

TEST(HexRoutines, ParserAndFormatter) {
    EXPECT_EQ(parsePrefixedHex("0x"), 0);
    EXPECT_EQ(parsePrefixedHex("0x123456789"), 0x23456789);
    EXPECT_EQ(parsePrefixedHex("0xfF"), 255);
    EXPECT_EQ(parsePrefixedHex("FF"), 0);  // without its prefix
    EXPECT_EQ(formatHexUpper(0), "0");
    EXPECT_EQ(formatHexUpper(0xFFFFFFFFu), "FFFFFFFF");
    EXPECT_EQ(formatHexUpper(0x10u), "10");
}

}  // namespace
}  // namespace vantrigo
