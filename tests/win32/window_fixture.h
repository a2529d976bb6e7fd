// The Win32 window with the converter behind it, in this process, with
// services that record what they are asked, and what its tests share to look
// at it: its controls in the description's order, their places and fonts, and
// a message loop as the program's. For the tests of win32_window_test.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win32/converter_window.h"
#include "window/window_description.h"

namespace vantrigo::win32::testing_window {

using namespace std::chrono_literals;

struct Recorded {
    int clicks = 0;
    int about = 0;
    int instructions = 0;
    // The texts copied, in order.
    std::vector<std::wstring> copies;
    // The text the copy put on its clipboard.
    std::optional<std::wstring> clipboard;
};

// Runs the thread's messages for a while as the program's loop does.
inline void runMessages(std::chrono::milliseconds duration, WindowShell& shell) {
    const auto until = std::chrono::steady_clock::now() + duration;
    do {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT || shell.preTranslate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (std::chrono::steady_clock::now() < until);
}

// Runs the thread's messages until done() holds, up to bound; whether it did.
template <typename Done>
bool runMessagesUntil(Done done, std::chrono::milliseconds bound, WindowShell& shell) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        runMessages(10ms, shell);
    }
    return true;
}

// Another program's copy: the text on the clipboard as Unicode text.
inline bool putOnClipboard(HWND owner, std::wstring_view text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    bool placed = false;
    if (block != nullptr) {
        if (void* target = GlobalLock(block)) {
            std::copy(text.begin(), text.end(), static_cast<wchar_t*>(target));
            GlobalUnlock(block);
            placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        }
        if (!placed) GlobalFree(block);
    }
    CloseClipboard();
    return placed;
}

inline std::wstring textOf(HWND window) {
    wchar_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

using Corners = std::array<LONG, 4>;

inline Corners cornersOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

inline Corners placeInParent(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return cornersOf(place);
}

// The window's controls in their z-order, which is the order they were made
// in, beside the entries of the description they were made from.
inline std::vector<std::pair<const window::ControlEntry*, HWND>> shownControls(HWND window) {
    std::vector<std::pair<const window::ControlEntry*, HWND>> controls;
    HWND child = GetWindow(window, GW_CHILD);
    for (const window::ControlEntry& entry : window::kControls) {
        if (!window::isShown(entry.control)) continue;
        controls.emplace_back(&entry, child);
        child = child != nullptr ? GetWindow(child, GW_HWNDNEXT) : nullptr;
    }
    return controls;
}

inline HFONT fontHandleOf(HWND control) {
    auto* handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return handle != nullptr ? handle : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

inline LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(fontHandleOf(control), sizeof font, &font);
    return font;
}

class ConverterWindowTest : public testing::Test {
public:
    void SetUp() override {
        // No message runs here: the timers' first ticks wait for the test.
        ASSERT_TRUE(window.create(GetModuleHandleW(nullptr))) << "error " << GetLastError();
        window.show();
    }

    void run(std::chrono::milliseconds duration) { runMessages(duration, window.shell()); }
    template <typename Done>
    bool runUntil(Done done, std::chrono::milliseconds bound = 5000ms) {
        return runMessagesUntil(done, bound, window.shell());
    }

    WindowShell& shell() { return window.shell(); }
    // The first shown control of that kind.
    HWND controlOf(window::Control kind) {
        for (const auto& [entry, handle] : shownControls(window.handle())) {
            if (entry->control == kind) return handle;
        }
        return nullptr;
    }
    HWND input() { return shell().inputBox().handle(); }
    std::wstring result() { return shell().resultLine().text(); }

    void type(std::wstring_view characters) {
        for (wchar_t character : characters) SendMessageW(input(), WM_CHAR, character, 1);
    }

    void clickMode(ConversionMode mode) {
        SendMessageW(shell().modeButton(mode).handle(), BM_CLICK, 0, 0);
    }

    // The Enter key as the message loop gets it, for the window or a control.
    bool pressEnter(HWND target, UINT message = WM_KEYDOWN) {
        const MSG enter{target, message, VK_RETURN, 0x001C0001, 0, {}};
        return shell().preTranslate(enter);
    }

    // The guard's next tick has set the limit of the mode's source base.
    void awaitLimit(int limit) {
        for (int i = 0; i < 100 && shell().inputBox().lengthLimit() != limit; ++i) run(20ms);
        ASSERT_EQ(shell().inputBox().lengthLimit(), limit);
    }

    // The program's own write of the box's text, as another program's
    // WM_SETTEXT would make it: one change of the box.
    void setInput(std::wstring_view text) { SetWindowTextW(input(), std::wstring(text).c_str()); }

    Recorded recorded;
    ConverterWindow window{WindowServices{
        .playClick = [this] { ++recorded.clicks; },
        .setClipboardText =
            [this](HWND, std::wstring_view text) {
                recorded.copies.emplace_back(text);
                recorded.clipboard = std::wstring(text);
                return true;
            },
        .clipboardHolds = [this](HWND,
                                 std::wstring_view text) { return recorded.clipboard == text; },
        .watchClipboard = {},
        .showInstructions = [this] { ++recorded.instructions; },
        .showAbout = [this] { ++recorded.about; },
    }};
};

}  // namespace vantrigo::win32::testing_window
