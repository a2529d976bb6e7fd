// The input box in the window as the keyboard and the clipboard reach it: the
// length limit counted in the converter's GBK bytes for typing and for every
// way to paste, and the keys that type through the filter or not at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <imm.h>

#include <string>

#include "radix/radix.h"
#include "win32/text_codec.h"
#include "window_fixture.h"

namespace vantrigo::win32 {
namespace {

using namespace testing_window;

// The ways a user pastes into the box.
enum class PasteBy { Message, ShiftInsert };

struct LimitCase {
    const char* name;
    ConversionMode mode;
    int limit;            // the guard's limit for the mode's source base
    std::wstring before;  // set by the program, which the limit does not hold
    bool selectAll;       // the paste replaces the whole text
    std::wstring pasted;
    PasteBy by;
    std::wstring after;
};

// clang-format off
const LimitCase kLimitCases[] = {
    // Full-width digits take two bytes each, as the converter counts them.
    {"FullWidthDigitsKeepWhatFitsInBytes", ConversionMode::DecToHex, 10, L"", false,
     L"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19\uFF10", PasteBy::Message,
     L"\uFF11\uFF12\uFF13\uFF14\uFF15"},
    {"ShiftInsertCountsBytesToo", ConversionMode::DecToHex, 10, L"", false,
     L"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19\uFF10", PasteBy::ShiftInsert,
     L"\uFF11\uFF12\uFF13\uFF14\uFF15"},
    {"MixedWidthsFitExactly", ConversionMode::DecToHex, 10, L"", false,
     L"12\uFF13\uFF14\uFF15\uFF16", PasteBy::Message, L"12\uFF13\uFF14\uFF15\uFF16"},
    {"NeverHalfACharacter", ConversionMode::DecToHex, 10, L"", false,
     L"123456789\uFF10", PasteBy::Message, L"123456789"},
    {"BesideADoubleByteText", ConversionMode::HexToDec, 8, L"\uFF41\uFF42\uFF43", false,
     L"def", PasteBy::Message, L"\uFF41\uFF42\uFF43de"},
    {"ReplacingTheSelection", ConversionMode::HexToDec, 8, L"12345678", true,
     L"\uFF41\uFF42\uFF43\uFF44\uFF45", PasteBy::ShiftInsert, L"\uFF41\uFF42\uFF43\uFF44"},
    {"NothingFitsNothingChanges", ConversionMode::HexToDec, 8, L"\uFF41\uFF42\uFF43\uFF44", false,
     L"1", PasteBy::Message, L"\uFF41\uFF42\uFF43\uFF44"},
    {"TheFirstLineOnly", ConversionMode::DecToHex, 10, L"", false, L"12\r\n34",
     PasteBy::Message, L"12"},
    {"ACharacterGbkLacksIsOneByte", ConversionMode::HexToDec, 8, L"", false,
     L"\u20A9\u20A9\u20A9\u20A9\u20A9\u20A9\u20A9\u20A9\u20A9", PasteBy::Message,
     L"\u20A9\u20A9\u20A9\u20A9\u20A9\u20A9\u20A9\u20A9"},
};
// clang-format on

class LimitTest : public ConverterWindowTest, public testing::WithParamInterface<LimitCase> {
protected:
    void pasteBy(PasteBy by) {
        if (by == PasteBy::Message) {
            SendMessageW(input(), WM_PASTE, 0, 0);
            return;
        }
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(input(), WM_KEYDOWN, VK_INSERT, 0x01520001);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
};

TEST_P(LimitTest, APasteKeepsWhatFitsInTheConvertersBytes) {
    const LimitCase& row = GetParam();
    clickMode(row.mode);
    awaitLimit(row.limit);
    shell().inputBox().setTextQuietly(row.before);
    SetFocus(input());
    SendMessageW(input(), EM_SETSEL, row.selectAll ? 0 : row.before.size(), -1);
    ASSERT_TRUE(putOnClipboard(window.handle(), row.pasted));
    pasteBy(row.by);
    EXPECT_EQ(shell().inputBox().text(), row.after);
    EXPECT_LE(gbkLength(row.after), static_cast<std::size_t>(row.limit)) << "the case's own fault";
}

INSTANTIATE_TEST_SUITE_P(Pastes, LimitTest, testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterWindowTest, TypingStopsAtTheLimitInBytes) {
    clickMode(ConversionMode::DecToHex);
    awaitLimit(10);
    // Eight bytes from a paste, then typed digits up to ten.
    shell().inputBox().setTextQuietly(L"\uFF11\uFF12\uFF13\uFF14");
    SendMessageW(input(), EM_SETSEL, 4, 4);
    const int clicksBefore = recorded.clicks;
    type(L"567");
    EXPECT_EQ(shell().inputBox().text(), L"\uFF11\uFF12\uFF13\uFF1456");
    EXPECT_EQ(recorded.clicks - clicksBefore, 2);
    EXPECT_EQ(result(), fromGbk(writeHex(readDec(window.inputText()))));
    // Backspace still deletes, and then a digit fits again.
    type(L"\b7");
    EXPECT_EQ(shell().inputBox().text(), L"\uFF11\uFF12\uFF13\uFF1457");
}

// A character typed, or a paste, over a selection of the same text replaces
// it: a change, which clicks and converts, though the text reads as before.
TEST_F(ConverterWindowTest, TheSameTextOverItsSelectionIsAChange) {
    clickMode(ConversionMode::DecToHex);
    awaitLimit(10);
    shell().inputBox().setTextQuietly(L"17");
    SetFocus(input());
    SendMessageW(input(), EM_SETSEL, 1, 2);
    const int clicksBefore = recorded.clicks;
    type(L"7");
    EXPECT_EQ(shell().inputBox().text(), L"17");
    EXPECT_EQ(recorded.clicks - clicksBefore, 1);
    EXPECT_EQ(result(), L"11");

    SendMessageW(input(), EM_SETSEL, 0, 2);
    ASSERT_TRUE(putOnClipboard(window.handle(), L"17"));
    SendMessageW(input(), WM_PASTE, 0, 0);
    EXPECT_EQ(shell().inputBox().text(), L"17");
    EXPECT_EQ(recorded.clicks - clicksBefore, 2);
}

TEST_F(ConverterWindowTest, TheContextMenusPasteComesAsAMessage) {
    // The box's own menu sends itself WM_PASTE; the menu is the system's.
    clickMode(ConversionMode::DecToHex);
    awaitLimit(10);
    ASSERT_TRUE(putOnClipboard(window.handle(), L"\uFF19\uFF19\uFF19\uFF19\uFF19\uFF19"));
    PostMessageW(input(), WM_PASTE, 0, 0);
    run(50ms);
    EXPECT_EQ(shell().inputBox().text(), L"\uFF19\uFF19\uFF19\uFF19\uFF19");
}

// Keys as the message loop gets them from the keyboard, translated.
class KeysTest : public ConverterWindowTest {
protected:
    void post(HWND target, UINT message, WPARAM key, LPARAM flags = 1) {
        PostMessageW(target, message, key, flags);
    }
    void setHeld(int key, bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[key] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
};

TEST_F(KeysTest, CtrlBackspaceTypesDelWhichTheFilterRefuses) {
    SetFocus(input());
    type(L"ff");
    const int clicksBefore = recorded.clicks;
    // Windows translates Ctrl+Backspace into the character 127.
    setHeld(VK_CONTROL, true);
    post(input(), WM_KEYDOWN, VK_BACK);
    post(input(), WM_CHAR, 0x7F);
    post(input(), WM_KEYUP, VK_BACK, 0xC0000001);
    run(50ms);
    setHeld(VK_CONTROL, false);
    EXPECT_EQ(window.inputText(), "ff");
    EXPECT_EQ(recorded.clicks, clicksBefore);
}

TEST_F(KeysTest, AltNumpadCodesArriveAsTypedCharacters) {
    // Windows composes Alt with numpad digits into one character, sent when
    // Alt goes up; the keys before it type nothing.
    clickMode(ConversionMode::DecToHex);
    SetFocus(input());
    const auto altCode = [this](std::initializer_list<WPARAM> digits, wchar_t composed) {
        setHeld(VK_MENU, true);
        post(input(), WM_SYSKEYDOWN, VK_MENU, 0x20380001);
        for (WPARAM digit : digits) {
            post(input(), WM_SYSKEYDOWN, VK_NUMPAD0 + digit, 0x20000001);
            post(input(), WM_SYSKEYUP, VK_NUMPAD0 + digit, 0xE0000001);
        }
        run(30ms);
        setHeld(VK_MENU, false);
        post(input(), WM_KEYUP, VK_MENU, 0xC0380001);
        post(input(), WM_CHAR, composed);
        run(30ms);
    };
    const int clicksBefore = recorded.clicks;
    altCode({5, 3}, L'5');  // Alt+53: "5", a decimal digit
    EXPECT_EQ(window.inputText(), "5");
    altCode({9, 7}, L'a');             // Alt+97: "a", no decimal digit
    altCode({0, 1, 7, 8}, L'\u00B2');  // Alt+0178: "²"
    EXPECT_EQ(window.inputText(), "5");
    EXPECT_EQ(recorded.clicks - clicksBefore, 1);  // "5"
    EXPECT_EQ(recorded.about, 0) << "Alt reached the window as a key of its own";
}

TEST_F(KeysTest, SpaceClicksTheFocusedButton) {
    clickMode(ConversionMode::DecToHex);
    type(L"255");
    HWND mode = shell().modeButton(ConversionMode::DecToHex).handle();
    SetFocus(mode);
    const int clicksBefore = recorded.clicks;
    post(mode, WM_KEYDOWN, VK_SPACE, 0x00390001);
    post(mode, WM_CHAR, L' ', 0x00390001);
    post(mode, WM_KEYUP, VK_SPACE, 0xC0390001);
    run(50ms);
    EXPECT_EQ(recorded.clicks - clicksBefore, 1) << "the checked option button clicks again";
    EXPECT_EQ(window.inputText(), "");

    HWND instructions = controlOf(window::Control::InstructionsButton);
    SetFocus(instructions);
    post(instructions, WM_KEYDOWN, VK_SPACE, 0x00390001);
    post(instructions, WM_CHAR, L' ', 0x00390001);
    post(instructions, WM_KEYUP, VK_SPACE, 0xC0390001);
    run(50ms);
    EXPECT_EQ(recorded.instructions, 1);
    EXPECT_EQ(GetFocus(), instructions);
}

TEST_F(KeysTest, ADoubleClickOnAnOptionButtonIsTwoClicks) {
    HWND mode = shell().modeButton(ConversionMode::OctToBin).handle();
    RECT area{};
    GetClientRect(mode, &area);
    const LPARAM at = MAKELPARAM(area.right / 2, area.bottom / 2);
    const int clicksBefore = recorded.clicks;
    post(mode, WM_LBUTTONDOWN, MK_LBUTTON, at);
    post(mode, WM_LBUTTONUP, 0, at);
    post(mode, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    post(mode, WM_LBUTTONUP, 0, at);
    run(50ms);
    EXPECT_TRUE(window.isModeChecked(ConversionMode::OctToBin));
    EXPECT_EQ(recorded.clicks - clicksBefore, 2);
}

TEST_F(ConverterWindowTest, NoInputMethodServesTheBox) {
    // Its text would reach the box in one piece, around the filter.
    HIMC context = ImmGetContext(input());
    EXPECT_EQ(context, nullptr);
    if (context != nullptr) ImmReleaseContext(input(), context);
}

}  // namespace
}  // namespace vantrigo::win32
