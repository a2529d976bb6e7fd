// The window's own behaviours that no converter event shows: it stays normal
// whatever asks it to maximise, the focus comes back after a minimise however
// Windows orders the messages of the restore, its fonts draw every text in
// any language, and changes and DPI changes leave no GDI or USER object
// behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "win32/dpi.h"
#include "win32/text_codec.h"
#include "win32/window_looks.h"
#include "window_fixture.h"

namespace vantrigo::win32 {
namespace {

using namespace testing_window;

TEST_F(ConverterWindowTest, AMaximiseRequestLeavesTheFrameAsItIs) {
    RECT before{};
    GetWindowRect(window.handle(), &before);
    SendMessageW(window.handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    run(50ms);
    EXPECT_FALSE(IsZoomed(window.handle()));
    // Another program's ShowWindow goes around the system command.
    ShowWindow(window.handle(), SW_MAXIMIZE);
    EXPECT_TRUE(runUntil([&] { return !IsZoomed(window.handle()); }));
    RECT after{};
    GetWindowRect(window.handle(), &after);
    EXPECT_EQ(cornersOf(after), cornersOf(before));
}

// Minimises the window and restores it as Windows does from the taskbar:
// activated while still minimised, then restored without a second
// activation. Under Wine the window manager's own notice of each change
// comes back later, and would undo the next one: each is let settle.
void minimiseAndRestore(ConverterWindowTest& test, HWND window) {
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(test.runUntil([&] { return IsIconic(window) != FALSE; }));
    test.run(500ms);
    SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, TRUE), 0);
    ShowWindow(window, SW_RESTORE);
    ASSERT_TRUE(test.runUntil([&] { return IsIconic(window) == FALSE; }));
    test.run(500ms);
}

TEST_F(ConverterWindowTest, FocusComesBackWhenActivatedWhileMinimised) {
    SetFocus(input());
    minimiseAndRestore(*this, window.handle());
    EXPECT_EQ(GetFocus(), input()) << "the focus is on " << GetDlgCtrlID(GetFocus());

    // Nothing had it: nothing gets it.
    SetFocus(window.handle());
    minimiseAndRestore(*this, window.handle());
    EXPECT_EQ(GetFocus(), window.handle());
}

// A face that lacks the window's Chinese characters, as Windows in another
// language offers them: the first installed one of the Western character set
// that does. None where every face has them.
std::wstring faceWithoutTheWindowsTexts() {
    struct Search {
        std::wstring found;
    } search;
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW all{};
    all.lfCharSet = ANSI_CHARSET;
    EnumFontFamiliesExW(
        dc, &all,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
            auto& into = *reinterpret_cast<Search*>(data);
            if (font->lfFaceName[0] == L'@') return 1;
            LOGFONTW tried = *font;
            tried.lfHeight = -14;
            HFONT made = CreateFontIndirectW(&tried);
            const bool lacks = !hasGlyphs(made, windowTexts());
            DeleteObject(made);
            if (!lacks) return 1;
            into.found = font->lfFaceName;
            return 0;
        },
        reinterpret_cast<LPARAM>(&search), 0);
    DeleteDC(dc);
    return search.found;
}

TEST(WindowLooksTest, AFaceWithoutTheChineseCharactersGivesWayToOneWithThem) {
    const std::wstring face = faceWithoutTheWindowsTexts();
    if (face.empty()) GTEST_SKIP() << "every installed face has the window's characters";
    LOGFONTW wanted{};
    wanted.lfHeight = -17;
    wanted.lfWeight = FW_NORMAL;
    wanted.lfCharSet = ANSI_CHARSET;
    wanted.lfQuality = PROOF_QUALITY;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    HFONT found = fontWithGlyphs(wanted, windowTexts());
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(hasGlyphs(found, windowTexts()))
        << toUtf8(face) << " gave way to " << toUtf8(faceOf(found));
    EXPECT_NE(faceOf(found), face);
    LOGFONTW made{};
    GetObjectW(found, sizeof made, &made);
    EXPECT_EQ(made.lfHeight, -17);
    DeleteObject(found);

    // A text the face has keeps it.
    HFONT kept = fontWithGlyphs(wanted, L"0123456789");
    HFONT asked = CreateFontIndirectW(&wanted);
    EXPECT_EQ(faceOf(kept), faceOf(asked));
    DeleteObject(kept);
    DeleteObject(asked);
}

// The GDI objects the window draws with: each control's font and the brush
// the window colours it with. The stock objects are the system's.
std::set<HGDIOBJ> drawingObjects(HWND window) {
    std::set<HGDIOBJ> objects;
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& [entry, control] : shownControls(window)) {
        objects.insert(fontHandleOf(control));
        const UINT message =
            entry->control == window::Control::InputBox ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
        if (const LRESULT brush = SendMessageW(window, message, reinterpret_cast<WPARAM>(dc),
                                               reinterpret_cast<LPARAM>(control))) {
            objects.insert(reinterpret_cast<HGDIOBJ>(brush));
        }
    }
    DeleteDC(dc);
    for (int stock : {DEFAULT_GUI_FONT, SYSTEM_FONT, WHITE_BRUSH})
        objects.erase(GetStockObject(stock));
    return objects;
}

struct ObjectCounts {
    DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
};

TEST_F(ConverterWindowTest, TenThousandChangesLeaveNoObjectBehind) {
    clickMode(ConversionMode::BinToDec);
    SetFocus(input());
    run(20ms);
    const std::set<HGDIOBJ> before = drawingObjects(window.handle());
    const ObjectCounts counts;
    for (int change = 0; change < 10000; ++change) {
        type(change % 3 == 2 ? L"\b\b" : L"1");
        if (change % 500 == 0) run(5ms);  // paints and announcements too
    }
    run(50ms);
    const ObjectCounts after;
    // Wine counts none (GetGuiResources gives 0); Windows counts them all.
    EXPECT_EQ(after.gdi, counts.gdi);
    EXPECT_EQ(after.user, counts.user);
    EXPECT_EQ(drawingObjects(window.handle()), before);
}

TEST_F(ConverterWindowTest, DpiChangesDeleteTheObjectsOfTheOldDpi) {
    const unsigned dpi = shell().dpi();
    const ObjectCounts counts;
    const std::set<HGDIOBJ> first = drawingObjects(window.handle());
    std::set<HGDIOBJ> old = first;
    for (unsigned next : {120u, 144u, 192u, dpi}) {
        RECT outer{};
        GetWindowRect(window.handle(), &outer);
        const RECT suggested{outer.left, outer.top,
                             outer.left + scaled(window::kOuterSize.width, next),
                             outer.top + scaled(window::kOuterSize.height, next)};
        SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(next, next),
                     reinterpret_cast<LPARAM>(&suggested));
        ASSERT_EQ(shell().dpi(), next);
        const std::set<HGDIOBJ> now = drawingObjects(window.handle());
        for (HGDIOBJ gone : old) {
            // Deleted, unless its handle went to one of the new objects.
            if (now.count(gone) != 0) continue;
            EXPECT_EQ(GetObjectType(gone), 0u)
                << "an object of the DPI before " << next << " is left";
        }
        old = now;
    }
    run(50ms);
    const ObjectCounts after;
    EXPECT_EQ(after.gdi, counts.gdi);
    EXPECT_EQ(after.user, counts.user);
    EXPECT_EQ(old.size(), first.size());
}

}  // namespace
}  // namespace vantrigo::win32
