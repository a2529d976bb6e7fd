// The Win32 window with the converter behind it, in this process, with
// services that record what they are asked: its build from the description,
// its looks, and its events as the controls deliver them (character and key
// messages, button clicks, the timers through a message loop).
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "clipboard_support.h"
#include "radix/radix.h"
#include "win32/clipboard.h"
#include "win32/converter_window.h"
#include "win32/dpi.h"
#include "win32/text_codec.h"
#include "win32/window_looks.h"
#include "window_fixture.h"

namespace vantrigo::win32 {
namespace {

using window::Control;
using namespace testing_window;

TEST_F(ConverterWindowTest, BuildsTheDescriptionsControlsInItsOrderAndPlaces) {
    const unsigned dpi = shell().dpi();
    HWND child = GetWindow(window.handle(), GW_CHILD);
    for (const window::ControlEntry& entry : window::kControls) {
        if (!window::isShown(entry.control)) continue;
        ASSERT_NE(child, nullptr) << "missing: " << entry.controlName();
        EXPECT_EQ(placeInParent(child), cornersOf(scaledPlace(entry.place, dpi)))
            << entry.controlName();
        if (entry.control != Control::InputBox && entry.control != Control::ResultLine) {
            EXPECT_EQ(textOf(child), fromUtf8(entry.caption())) << entry.controlName();
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr);
}

TEST_F(ConverterWindowTest, StartsWithTheInitialStateAndNoEvent) {
    for (const ModeInfo& mode : kConversionModes) {
        EXPECT_EQ(window.isModeChecked(mode.mode), mode.mode == window::kInitialMode);
    }
    EXPECT_FALSE(shell().autoCopyBox().isChecked());
    EXPECT_EQ(window.inputText(), "");
    EXPECT_EQ(result(), L"");
    EXPECT_EQ(recorded.clicks, 0);
    EXPECT_EQ(recorded.about + recorded.instructions, 0);
    // No control has the focus, and the box no limit of its own until the
    // first guard tick.
    EXPECT_EQ(GetFocus(), window.handle());
    EXPECT_EQ(shell().inputBox().lengthLimit(), 0x7FFFFFFE);
}

TEST_F(ConverterWindowTest, HasAFixedFrameCentredOnThePrimaryScreen) {
    const LONG style = GetWindowLongW(window.handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    RECT outer{};
    GetWindowRect(window.handle(), &outer);
    const int width = scaled(window::kOuterSize.width, shell().dpi());
    const int height = scaled(window::kOuterSize.height, shell().dpi());
    EXPECT_EQ(outer.right - outer.left, width);
    EXPECT_EQ(outer.bottom - outer.top, height);
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    EXPECT_EQ(textOf(window.handle()), fromUtf8(window::kTitle));
}

TEST_F(ConverterWindowTest, ControlsHaveTheirKindsLooks) {
    for (const auto& [shown, control] : shownControls(window.handle())) {
        const window::ControlEntry& entry = *shown;
        const window::Looks* looks = window::looksOf(entry.control);
        ASSERT_NE(control, nullptr) << entry.controlName();
        const LONG exStyle = GetWindowLongW(control, GWL_EXSTYLE);
        EXPECT_EQ((exStyle & WS_EX_STATICEDGE) != 0, looks->staticEdge) << entry.controlName();

        // Every font draws every text of the window, at the height the looks
        // give it: the default GUI font's, or the description's.
        const LOGFONTW font = fontOf(control);
        EXPECT_TRUE(hasGlyphs(fontHandleOf(control), windowTexts()))
            << entry.controlName() << " in " << toUtf8(faceOf(fontHandleOf(control)));
        if (looks->font.isDefaultGui()) {
            LOGFONTW gui{};
            GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
            EXPECT_EQ(font.lfHeight, gui.lfHeight) << entry.controlName();
        } else {
            // Asked for as SimSun, the name every Windows knows, where what the
            // font mapper gives for it has the glyphs; another face where not.
            HFONT simSun = CreateFontW(font.lfHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                       GB2312_CHARSET, 0, 0, PROOF_QUALITY, 0, L"SimSun");
            EXPECT_EQ(std::wstring(font.lfFaceName) == L"SimSun", hasGlyphs(simSun, windowTexts()))
                << entry.controlName();
            DeleteObject(simSun);
            EXPECT_EQ(font.lfHeight, -scaled(looks->font.pixels, shell().dpi()));
            EXPECT_EQ(font.lfWeight, FW_NORMAL);
            EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
            EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
            EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
        }

        const LONG style = GetWindowLongW(control, GWL_STYLE);
        if (entry.control == Control::AboutButton || entry.control == Control::InstructionsButton) {
            EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
            SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
        }
        if (entry.control == Control::ModeButton) {
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
        }
        if (entry.control == Control::AutoCopyBox) {
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
        }
        if (entry.control == Control::InputBox) {
            EXPECT_EQ(style & (ES_CENTER | ES_MULTILINE | ES_PASSWORD | ES_READONLY), ES_CENTER);
            EXPECT_EQ(style & ES_NOHIDESEL, 0);
        }

        // The colours the window gives the control to draw with.
        if (looks->text && looks->background && entry.control != Control::ResultLine) {
            HDC dc = CreateCompatibleDC(nullptr);
            const UINT message =
                entry.control == Control::InputBox ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
            const LRESULT brush =
                SendMessageW(window.handle(), message, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(control));
            EXPECT_NE(brush, 0) << entry.controlName();
            EXPECT_EQ(GetTextColor(dc), toColorRef(*looks->text)) << entry.controlName();
            EXPECT_EQ(GetBkColor(dc), toColorRef(*looks->background)) << entry.controlName();
            DeleteDC(dc);
        }
    }
}

TEST_F(ConverterWindowTest, TheLabelsTakeNoPressOrPassItThrough) {
    HWND line = shell().resultLine().handle();
    HWND arrow = GetWindow(line, GW_HWNDNEXT);
    ASSERT_EQ(textOf(arrow), L"\u8F6C");
    EXPECT_EQ(SendMessageW(arrow, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    RECT place{};
    GetWindowRect(line, &place);
    EXPECT_EQ(SendMessageW(line, WM_NCHITTEST, 0, MAKELPARAM(place.left + 5, place.top + 5)),
              HTCLIENT);
}

struct TypingCase {
    const char* name;
    ConversionMode mode;
    std::wstring typed;
    std::string input;
    std::wstring result;
    int changes;  // of the text, each with its click
};

// clang-format off
const TypingCase kTypingCases[] = {
    {"HexLowerCase",               ConversionMode::HexToDec, L"ff",           "ff",  L"255",      2},
    {"HexRefusesNonDigits",        ConversionMode::HexToDec, L"FgG x-.:?f",   "Ff",  L"255",      2},
    {"DecToHex",                   ConversionMode::DecToHex, L"255",          "255", L"FF",       3},
    {"DecRefusesLetters",          ConversionMode::DecToHex, L"1a2A",         "12",  L"C",        2},
    {"DecToOct",                   ConversionMode::DecToOct, L"255",          "255", L"377",      3},
    {"DecToBin",                   ConversionMode::DecToBin, L"255",          "255", L"11111111", 3},
    {"OctRefusesEightAndNine",     ConversionMode::OctToDec, L"7891",         "71",  L"57",       2},
    {"BinRefusesTwo",              ConversionMode::BinToDec, L"1021",         "101", L"5",        3},
    {"BackspaceDeletes",           ConversionMode::DecToHex, L"123\b",        "12",  L"C",        4},
    {"ControlCharactersRefused",   ConversionMode::DecToHex, L"1\x03\x16\x18\x1A\x01\r\x1B\t", "1", L"1", 1},
    {"FullWidthAndChineseRefused", ConversionMode::HexToDec, L"\uFF11\u5341a", "a",   L"10",       1},
    {"EmptiedShowsZeroAsNothing",  ConversionMode::HexToOct, L"8\b",          "",    L"",         2},
};
// clang-format on

class TypingTest : public ConverterWindowTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ConvertsWhatPassesAndDropsTheRest) {
    const TypingCase& typing = GetParam();
    clickMode(typing.mode);
    ASSERT_TRUE(window.isModeChecked(typing.mode));
    const int clicksBefore = recorded.clicks;
    type(typing.typed);
    EXPECT_EQ(window.inputText(), typing.input);
    EXPECT_EQ(result(), typing.result);
    // One click per change of the text; refused characters change nothing.
    EXPECT_EQ(recorded.clicks - clicksBefore, typing.changes);
}

INSTANTIATE_TEST_SUITE_P(Modes, TypingTest, testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterWindowTest, ChoosingAModeEmptiesBothWithOneClick) {
    type(L"ff");
    const int clicksBefore = recorded.clicks;
    clickMode(ConversionMode::DecToHex);
    EXPECT_EQ(window.inputText(), "");
    EXPECT_EQ(result(), L"");
    EXPECT_EQ(recorded.clicks - clicksBefore, 1);
    // The checked one again: the same.
    type(L"12");
    clickMode(ConversionMode::DecToHex);
    EXPECT_EQ(window.inputText(), "");
    EXPECT_EQ(result(), L"");
    EXPECT_EQ(recorded.clicks - clicksBefore, 4);
}

TEST_F(ConverterWindowTest, ModeButtonsAreOneGroupApartFromTheCheckBox) {
    SendMessageW(shell().autoCopyBox().handle(), BM_CLICK, 0, 0);
    for (const ModeInfo& chosen : kConversionModes) {
        clickMode(chosen.mode);
        for (const ModeInfo& mode : kConversionModes) {
            EXPECT_EQ(window.isModeChecked(mode.mode), mode.mode == chosen.mode);
        }
    }
    EXPECT_TRUE(shell().autoCopyBox().isChecked());
}

TEST_F(ConverterWindowTest, TheProgramsOwnTextIsQuietAndNotLimited) {
    window.setInputLengthLimit(2);
    window.replaceInputText("12345");
    EXPECT_EQ(window.inputText(), "12345");
    EXPECT_EQ(recorded.clicks, 0);
    EXPECT_EQ(result(), L"");
    // Another program's write is one change of the box.
    setInput(L"12");
    EXPECT_EQ(recorded.clicks, 1);
    EXPECT_EQ(result(), L"18");
}

// When each tick comes is the session's (converter_session_test); here, the
// window's one timer carries them: the guard's replacement, then the copy.
TEST_F(ConverterWindowTest, TheTimerCarriesTheGuardAndTheCopy) {
    awaitLimit(8);
    type(L"ffffffff");
    const int clicksBefore = recorded.clicks;
    ASSERT_TRUE(runUntil([&] { return window.inputText() == "7FFFFFFF"; }));
    EXPECT_EQ(result(), L"2147483647");
    EXPECT_EQ(recorded.clicks - clicksBefore, 1);
    SendMessageW(shell().autoCopyBox().handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(runUntil([&] { return !recorded.copies.empty(); }));
    run(300ms);  // nothing more: the clipboard holds it, the input stands
    EXPECT_EQ(recorded.copies, std::vector<std::wstring>{L"2147483647"});
    EXPECT_EQ(recorded.clicks - clicksBefore, 1);
}

TEST_F(ConverterWindowTest, TheLimitStopsTypingWithoutAChange) {
    awaitLimit(8);
    const int clicksBefore = recorded.clicks;
    type(L"123456789");
    EXPECT_EQ(window.inputText(), "12345678");
    EXPECT_EQ(recorded.clicks - clicksBefore, 8);
    clickMode(ConversionMode::BinToDec);
    awaitLimit(31);
    type(std::wstring(32, L'1'));
    EXPECT_EQ(window.inputText(), std::string(31, '1'));
    EXPECT_EQ(result(), L"2147483647");
}

TEST_F(ConverterWindowTest, PasteGoesAroundTheFilterButNotTheLimit) {
    awaitLimit(8);
    ASSERT_TRUE(putOnClipboard(window.handle(), L"xyz123456789"));
    const int clicksBefore = recorded.clicks;
    SendMessageW(input(), WM_PASTE, 0, 0);
    EXPECT_EQ(window.inputText(), "xyz12345");
    EXPECT_EQ(result(), fromGbk(writeDec(readHex("xyz12345"))));
    EXPECT_EQ(recorded.clicks - clicksBefore, 1);
}

TEST_F(ConverterWindowTest, EnterClicksTheFocusedDefaultButtonElseTheFirstInOrder) {
    SetFocus(input());
    EXPECT_TRUE(pressEnter(input()));
    EXPECT_EQ(recorded.about, 1);
    EXPECT_EQ(GetFocus(), input()) << "Enter moved the focus";

    HWND about = controlOf(Control::AboutButton);
    HWND instructions = controlOf(Control::InstructionsButton);
    SetFocus(instructions);
    EXPECT_TRUE(pressEnter(instructions));
    EXPECT_EQ(recorded.instructions, 1);

    SetFocus(window.handle());
    EXPECT_TRUE(pressEnter(window.handle()));
    EXPECT_EQ(recorded.about, 2);

    // The first visible and enabled one.
    EnableWindow(about, FALSE);
    EXPECT_TRUE(pressEnter(window.handle()));
    EXPECT_EQ(recorded.instructions, 2);
    EnableWindow(about, TRUE);
    ShowWindow(about, SW_HIDE);
    EXPECT_TRUE(pressEnter(window.handle()));
    EXPECT_EQ(recorded.instructions, 3);
    ShowWindow(about, SW_SHOW);
}

TEST_F(ConverterWindowTest, ModifiedEnterDoesNothing) {
    SetFocus(input());
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    for (int modifier : {VK_SHIFT, VK_CONTROL}) {
        keys[modifier] = 0x80;
        SetKeyboardState(keys);
        EXPECT_TRUE(pressEnter(input()));
        keys[modifier] = 0;
        SetKeyboardState(keys);
    }
    // Alt+Enter comes as a system key.
    EXPECT_TRUE(pressEnter(input(), WM_SYSKEYDOWN));
    EXPECT_EQ(recorded.about + recorded.instructions, 0);
    EXPECT_EQ(window.inputText(), "");
}

TEST_F(ConverterWindowTest, EnterForAnotherWindowIsNotOurs) {
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    EXPECT_FALSE(pressEnter(other));
    DestroyWindow(other);
    EXPECT_EQ(recorded.about, 0);
}

// Closes the first notice if nothing else did, so that a failure ends.
void CALLBACK closeFirstNotice(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND box = FindWindowW(L"#32770", L"first notice")) PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A notice's message box runs a loop of its own, which knows nothing of ours.
TEST_F(ConverterWindowTest, EnterHoldsWhileANoticeIsOpen) {
    int notices = 0;
    ConverterWindow owned{WindowServices{
        .playClick = [] {},
        .setClipboardText = [](HWND, std::wstring_view) { return true; },
        .clipboardHolds = {},
        .watchClipboard = {},
        .showInstructions = [] {},
        .showAbout =
            [&notices] {
                if (++notices > 1) {
                    // Opened from inside the first box's loop: close that box.
                    if (HWND box = FindWindowW(L"#32770", L"first notice")) {
                        PostMessageW(box, WM_COMMAND, IDOK, 0);
                    }
                    return;
                }
                SetTimer(nullptr, 0, 3000, closeFirstNotice);
                MessageBoxW(nullptr, L"text", L"first notice", MB_OK | MB_ICONINFORMATION);
            },
    }};
    // The first window is in the way of the one under test.
    DestroyWindow(window.handle());
    run(20ms);
    ASSERT_TRUE(owned.create(GetModuleHandleW(nullptr)));
    owned.show();
    HWND box = owned.shell().inputBox().handle();
    SetFocus(box);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    // The loop delivers the Enter, which opens the first notice; inside its
    // loop the posted Enter opens the second, which closes the first.
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    runMessages(500ms, owned.shell());
    EXPECT_EQ(notices, 2);
}

TEST_F(ConverterWindowTest, CopyTicksCarryTheBoxAndTheResult) {
    type(L"ff");
    SendMessageW(shell().autoCopyBox().handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(runUntil([&] { return !recorded.copies.empty(); }));
    EXPECT_EQ(recorded.copies.back(), L"255");
    // Ticking the box is no event of its own.
    EXPECT_EQ(recorded.clicks, 2);
}

TEST_F(ConverterWindowTest, FocusComesBackToTheControlThatHadIt) {
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Each activation goes through the window manager, which takes its time
    // and tells Wine of it late: each is let settle.
    const auto activate = [&](HWND target) {
        SetActiveWindow(target);
        const bool active = runUntil([&] { return GetActiveWindow() == target; });
        run(300ms);
        return active && GetActiveWindow() == target;
    };
    SetFocus(input());
    ASSERT_TRUE(activate(other));
    EXPECT_NE(GetFocus(), input());
    ASSERT_TRUE(activate(window.handle()));
    EXPECT_TRUE(runUntil([&] { return GetFocus() == input(); }));

    // When no control had it, none gets it.
    SetFocus(window.handle());
    ASSERT_EQ(GetFocus(), window.handle());
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(window.handle()));
    run(50ms);
    EXPECT_EQ(GetFocus(), window.handle());
    DestroyWindow(other);
}

TEST_F(ConverterWindowTest, ANewDpiScalesPlacesAndFonts) {
    RECT outer{};
    GetWindowRect(window.handle(), &outer);
    const RECT suggested{outer.left, outer.top, outer.left + scaled(window::kOuterSize.width, 144),
                         outer.top + scaled(window::kOuterSize.height, 144)};
    SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(shell().dpi(), 144u);
    GetWindowRect(window.handle(), &outer);
    EXPECT_EQ(cornersOf(outer), cornersOf(suggested));
    for (const auto& [entry, control] : shownControls(window.handle())) {
        EXPECT_EQ(placeInParent(control), cornersOf(scaledPlace(entry->place, 144)))
            << entry->controlName();
    }
    EXPECT_EQ(fontOf(input()).lfHeight, -21);
    EXPECT_EQ(fontOf(shell().resultLine().handle()).lfHeight, -21);
}

// The window with the program's own clipboard copy, and another window of
// this process that copies something else, as another program would.
class ConverterWindowClipboardTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
        window.show();
    }

    // A patience meant for a busy machine.
    template <typename Condition>
    bool runUntil(Condition condition) {
        return runMessagesUntil(condition, 30000ms, window.shell());
    }

    // The window's own write of the box, as another program's WM_SETTEXT.
    void setInput(const wchar_t* text) { SetWindowTextW(window.shell().inputBox().handle(), text); }

    // The texts copied, and how often the window was told of a copy elsewhere.
    std::vector<std::wstring> copies;
    int takings = 0;
    ClipboardCopier copier;  // outlives the window, whose loop it tells
    ConverterWindow window{WindowServices{
        .playClick = [] {},
        .setClipboardText =
            [this](HWND owner, std::wstring_view text) {
                copies.emplace_back(text);
                return copier.put(owner, text);
            },
        .clipboardHolds = [this](HWND owner,
                                 std::wstring_view text) { return copier.holds(owner, text); },
        .watchClipboard =
            [this](std::function<void()> taken) {
                copier.watch([this, taken] {
                    ++takings;
                    taken();
                });
            },
        .showInstructions = [] {},
        .showAbout = [] {},
    }};
};

TEST_F(ConverterWindowClipboardTest, AnotherProgramsCopyIsReplaced) {
    setInput(L"FF");
    SendMessageW(window.shell().autoCopyBox().handle(), BM_CLICK, 0, 0);
    // The window's own copy: an earlier test's may still be on the clipboard.
    ASSERT_TRUE(runUntil([&] { return !copies.empty(); }));
    EXPECT_EQ(unicodeText(), L"255");
    const Owner other;
    for (int round = 0; round < 3; ++round) {
        copies.clear();
        takings = 0;
        copyElsewhere(other.handle(), "elsewhere");
        ASSERT_TRUE(runUntil([] { return unicodeText() == L"255"; })) << round;
        ASSERT_GT(takings, 0);
        runMessages(300ms, window.shell());  // and only once
        EXPECT_EQ(copies, std::vector<std::wstring>{L"255"}) << round;
    }
}

TEST_F(ConverterWindowClipboardTest, UntickedBoxLeavesAnotherProgramsCopy) {
    setInput(L"FF");
    SendMessageW(window.shell().autoCopyBox().handle(), BM_CLICK, 0, 0);
    // The window's own copy: an earlier test's may still be on the clipboard.
    ASSERT_TRUE(runUntil([&] { return !copies.empty(); }));
    EXPECT_EQ(unicodeText(), L"255");
    SendMessageW(window.shell().autoCopyBox().handle(), BM_CLICK, 0, 0);
    const Owner other;
    copyElsewhere(other.handle(), "kept");
    ASSERT_TRUE(runUntil([&] { return takings > 0; }));
    runMessages(300ms, window.shell());
    EXPECT_EQ(ansiText(), "kept");
    EXPECT_EQ(copies, std::vector<std::wstring>{L"255"});
}

}  // namespace
}  // namespace vantrigo::win32
