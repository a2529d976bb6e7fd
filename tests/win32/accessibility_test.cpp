// What assistive technology gets from the window, asked through oleacc as a
// client asks (AccessibleObjectFromWindow), and what it hears (WinEvents,
// hooked as a screen reader hooks them): the controls' names, roles and the
// result's value, and one announcement for each new result under the rules.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/accessibility.h"
#include "win32/text_codec.h"
#include "window_fixture.h"

namespace vantrigo::win32 {
namespace {

using namespace testing_window;

struct Facts {
    long role = 0;
    std::wstring name;
    std::wstring value;
};

std::wstring taken(BSTR text) {
    std::wstring copy = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return copy;
}

Facts factsOf(HWND control) {
    Facts facts;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object)))) {
        return facts;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) facts.role = role.lVal;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK) facts.name = taken(text);
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK) facts.value = taken(text);
    object->Release();
    return facts;
}

class AccessibilityTest : public ConverterWindowTest {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        ConverterWindowTest::SetUp();
    }
    void TearDown() override {
        if (hook_ != nullptr) UnhookWinEvent(hook_);
        heard.clear();
        CoUninitialize();
    }

    // Listens to the process's object events as a screen reader does, out
    // of context: they arrive as the thread's messages.
    void listen() {
        hook_ = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, kLiveRegionChanged, nullptr, onEvent,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
    }

    // The events of that kind from the result line so far, once the loop
    // delivered what is due.
    int heardOf(DWORD event) {
        run(60ms);
        HWND line = shell().resultLine().handle();
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const auto& one) {
            return one.first == event && one.second == line;
        }));
    }
    int announcements() { return heardOf(kLiveRegionChanged); }

    // Makes the window the foreground one and waits until it has stayed so a
    // while: the window manager answers an activation in its own time, and
    // may hand the foreground back once before it settles (seen under Wine
    // 10, about one run in ten).
    bool staysInForeground(HWND window) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            SetForegroundWindow(window);
            if (!runUntil([&] { return GetForegroundWindow() == window; })) continue;
            run(300ms);
            if (GetForegroundWindow() == window) return true;
        }
        return false;
    }

    static void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                                 DWORD, DWORD) {
        if (object == OBJID_CLIENT && child == CHILDID_SELF) heard.emplace_back(event, window);
    }

    static inline std::vector<std::pair<DWORD, HWND>> heard;
    HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(AccessibilityTest, ControlsWithoutACaptionHaveTheDescriptionsNames) {
    const Facts box = factsOf(input());
    EXPECT_EQ(box.name, fromUtf8(window::kInputAccessibleName));
    EXPECT_EQ(box.role, ROLE_SYSTEM_TEXT);

    HWND line = shell().resultLine().handle();
    Facts result = factsOf(line);
    EXPECT_EQ(result.name, L"\u8F6C\u6362\u7ED3\u679C");  // 转换结果
    EXPECT_EQ(result.role, ROLE_SYSTEM_STATUSBAR);
    EXPECT_EQ(result.value, L"");
    type(L"ff");
    result = factsOf(line);
    EXPECT_EQ(result.name, L"\u8F6C\u6362\u7ED3\u679C\uFF1A255");  // 转换结果：255
    EXPECT_EQ(result.value, L"255");

    const Facts arrow = factsOf(GetWindow(line, GW_HWNDNEXT));
    EXPECT_EQ(arrow.name, L"\u8F6C");  // 转
    EXPECT_EQ(arrow.role, ROLE_SYSTEM_STATICTEXT);
}

TEST_F(AccessibilityTest, EachNewResultIsAnnouncedOnceItsEventIsDone) {
    listen();
    SetFocus(input());
    type(L"f");
    EXPECT_EQ(announcements(), 1);
    type(L"f");
    EXPECT_EQ(announcements(), 2);
    EXPECT_EQ(heardOf(EVENT_OBJECT_NAMECHANGE), 2);
    EXPECT_EQ(heardOf(EVENT_OBJECT_VALUECHANGE), 2);
    EXPECT_EQ(GetFocus(), input()) << "an announcement moved the focus";
}

TEST_F(AccessibilityTest, AnUnchangedResultIsNotAnnounced) {
    listen();
    type(L"ff");
    ASSERT_EQ(announcements(), 1);
    const int names = heardOf(EVENT_OBJECT_NAMECHANGE);
    // "0ff" is 255 as well; so is the same text set again.
    SendMessageW(input(), EM_SETSEL, 0, 0);
    type(L"0");
    SetWindowTextW(input(), L"0ff");
    EXPECT_EQ(announcements(), 1);
    EXPECT_EQ(heardOf(EVENT_OBJECT_NAMECHANGE), names) << "nothing changed";
}

TEST_F(AccessibilityTest, ABurstIsAnnouncedOnceWithItsLastResult) {
    listen();
    // Three changes before the loop runs again: one announcement.
    type(L"fff");
    EXPECT_EQ(announcements(), 1);
    EXPECT_EQ(result(), L"4095");
}

TEST_F(AccessibilityTest, AModeChangeThatEmptiesTheLineAnnouncesNothing) {
    type(L"ff");
    listen();
    clickMode(ConversionMode::DecToHex);
    EXPECT_EQ(result(), L"");
    EXPECT_EQ(announcements(), 0);
}

TEST_F(AccessibilityTest, ANewResultInAnInactiveWindowIsNotAnnounced) {
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(staysInForeground(other));
    listen();
    type(L"ff");
    EXPECT_EQ(announcements(), 0);
    EXPECT_EQ(heardOf(EVENT_OBJECT_NAMECHANGE), 2) << "the name changed all the same";
    ASSERT_TRUE(staysInForeground(window.handle()));
    type(L"1");
    EXPECT_EQ(announcements(), 1);
    DestroyWindow(other);
}

}  // namespace
}  // namespace vantrigo::win32
