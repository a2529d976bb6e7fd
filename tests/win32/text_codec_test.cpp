// The crossings between the converter's GBK bytes, the description's UTF-8
// and Windows' UTF-16, whatever the ANSI code page of the system is.
#include <gtest/gtest.h>

#include <string>

#include "win32/text_codec.h"
#include "window/notice_texts.h"
#include "window/window_description.h"

namespace vantrigo::win32 {
namespace {

struct GbkCase {
    const char* name;
    std::string gbk;
    std::wstring wide;
};

// clang-format off
const GbkCase kGbkCases[] = {
    {"Digits", "2147483647", L"2147483647"},
    {"HexLetters", "7FFFFFFF", L"7FFFFFFF"},
    {"Empty", "", L""},
    {"FullWidthDigits", "\xA3\xB1\xA3\xB2", L"\uFF11\uFF12"},
    {"SongTi", "\xCB\xCE\xCC\xE5", L"\u5B8B\u4F53"},
    {"FullWidthHyphenAndColon", "\xA3\xAD\xA3\xBA", L"\uFF0D\uFF1A"},
    {"EuroSign", "\x80", L"\u20AC"},
};
// clang-format on

class GbkCrossing : public testing::TestWithParam<GbkCase> {};

TEST_P(GbkCrossing, BothWays) {
    EXPECT_EQ(fromGbk(GetParam().gbk), GetParam().wide);
    EXPECT_EQ(toGbk(GetParam().wide), GetParam().gbk);
}

INSTANTIATE_TEST_SUITE_P(Texts, GbkCrossing, testing::ValuesIn(kGbkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GbkCrossing, CharacterGbkCannotHoldBecomesQuestionMark) {
    EXPECT_EQ(toGbk(L"1\u0E01"
                    L"2"),
              "1?2");  // a Thai letter
}

TEST(GbkCrossing, DoesNotFollowTheAnsiCodePage) {
    // The Chinese texts would not survive a Western ANSI code page.
    const std::string gbk = "\xD6\xD0\xCE\xC4";
    EXPECT_EQ(fromGbk(gbk), L"\u4E2D\u6587");
    EXPECT_EQ(toGbk(fromGbk(gbk)), gbk);
}

TEST(Utf8Crossing, DescriptionTextsAsWindowsShowsThem) {
    EXPECT_EQ(fromUtf8(window::kTitle), L"Vantrigo\uFF0DBY\uFF1ATolvasen");
    EXPECT_EQ(fromUtf8(window::kAboutNotice.text),
              L"\u4F5C\u8005\uFF1ATolvasen    2013\uFF0D6\uFF0D23  ");
    EXPECT_EQ(fromUtf8(window::kInstructionsNotice.title), L"\u8BF4\u660E\uFF1A");
}

}  // namespace
}  // namespace vantrigo::win32
