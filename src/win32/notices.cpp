#include "win32/notices.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/text_codec.h"
#include "win32/window_looks.h"

namespace vantrigo::win32 {

namespace {

// The message box's text, the same id on Windows and on Wine.
constexpr int kTextId = 0xFFFF;

constexpr UINT_PTR kSubclassId = 1;

// The notices open on this thread, oldest first. Only the newest one's loop
// runs: it passes the other boxes' messages on without their dialog keys,
// which the key hook gives back to them.
thread_local std::vector<HWND> openNotices;
thread_local HHOOK keyHook = nullptr;
// Set while the key hook has a box take a key: that box's own filter call
// comes back to the hook.
thread_local bool passingKey = false;
// Set while showNotice waits for its box to be made.
thread_local HHOOK creationHook = nullptr;

bool isOpenNotice(HWND window) {
    return std::find(openNotices.begin(), openNotices.end(), window) != openNotices.end();
}

// Escape, Enter and the other dialog keys of an open notice other than the
// newest reach it as they would its own loop.
LRESULT CALLBACK filterKeys(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if ((code == MSGF_DIALOGBOX || code == MSGF_MESSAGEBOX) && !passingKey &&
        message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
        HWND box = GetAncestor(message->hwnd, GA_ROOT);
        if (box != nullptr && isOpenNotice(box) && box != openNotices.back()) {
            passingKey = true;
            const BOOL taken = IsDialogMessageW(box, message);
            passingKey = false;
            if (taken) return TRUE;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

SIZE textExtent(HWND control, HFONT font, const std::wstring& text) {
    RECT extent{};
    HDC dc = GetDC(control);
    if (dc == nullptr) return {};
    HGDIOBJ previous = SelectObject(dc, font);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

// Grows the window by width and height, keeping its middle where it was when
// centred, else its top-left corner.
void grow(HWND window, int width, int height, bool centred) {
    RECT place{};
    GetWindowRect(window, &place);
    if (!centred) MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    const int left = centred ? place.left - width / 2 : place.left;
    const int top = centred ? place.top - height / 2 : place.top;
    SetWindowPos(window, nullptr, left, top, place.right - place.left + width,
                 place.bottom - place.top + height, SWP_NOZORDER | SWP_NOACTIVATE);
}

struct MoveBy {
    HWND box;
    int x;
    int y;
};

BOOL CALLBACK moveButton(HWND child, LPARAM by) {
    const auto& move = *reinterpret_cast<const MoveBy*>(by);
    wchar_t kind[16] = {};
    GetClassNameW(child, kind, 16);
    if (GetParent(child) != move.box || std::wstring(kind) != L"Button") return TRUE;
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, move.box, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(child, nullptr, place.left + move.x, place.top + move.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// The box draws its text in the system's message font. Where that font has
// no glyph of its own for a character (the Chinese ones in a Windows or a
// Wine set to another language), the text is drawn in the font the window
// itself falls back to, and the box grows to hold it. Returns the font made,
// or none when the system's does.
HFONT useFontWithGlyphs(HWND box) {
    HWND text = GetDlgItem(box, kTextId);
    if (text == nullptr) return nullptr;
    auto* systemFont = reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0));
    if (systemFont == nullptr) systemFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    const std::wstring shown = textOf(text);
    if (hasGlyphs(systemFont, shown)) return nullptr;
    LOGFONTW wanted{};
    if (GetObjectW(systemFont, sizeof wanted, &wanted) != sizeof wanted) return nullptr;
    HFONT font = fontWithGlyphs(wanted, shown);
    if (font == nullptr) return nullptr;

    const SIZE needed = textExtent(text, font, shown);
    RECT has{};
    GetClientRect(text, &has);
    const int wider = static_cast<int>(std::max(0L, needed.cx - has.right));
    const int taller = static_cast<int>(std::max(0L, needed.cy - has.bottom));
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (wider > 0 || taller > 0) {
        grow(text, wider, taller, false);
        // The buttons stay centred under the text.
        MoveBy by{box, wider / 2, taller};
        EnumChildWindows(box, moveButton, reinterpret_cast<LPARAM>(&by));
        grow(box, wider, taller, true);
    }
    return font;
}

LRESULT CALLBACK noticeProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR madeFont) {
    switch (message) {
        case WM_INITDIALOG: {
            const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
            SetWindowSubclass(box, noticeProc, kSubclassId,
                              reinterpret_cast<DWORD_PTR>(useFontWithGlyphs(box)));
            openNotices.push_back(box);
            return result;
        }
        case WM_NCDESTROY: {
            openNotices.erase(std::remove(openNotices.begin(), openNotices.end(), box),
                              openNotices.end());
            RemoveWindowSubclass(box, noticeProc, kSubclassId);
            const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
            // The text, destroyed before the box, no longer draws in it.
            if (madeFont != 0) DeleteObject(reinterpret_cast<HFONT>(madeFont));
            return result;
        }
        default:
            return DefSubclassProc(box, message, wParam, lParam);
    }
}

// The first dialog made while showNotice waits is its message box.
LRESULT CALLBACK watchCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        auto* window = reinterpret_cast<HWND>(wParam);
        wchar_t kind[16] = {};
        GetClassNameW(window, kind, 16);
        if (std::wstring(kind) == L"#32770") {
            SetWindowSubclass(window, noticeProc, kSubclassId, 0);
            HHOOK hook = creationHook;
            creationHook = nullptr;
            LRESULT result = CallNextHookEx(hook, code, wParam, lParam);
            UnhookWindowsHookEx(hook);
            return result;
        }
    }
    return CallNextHookEx(creationHook, code, wParam, lParam);
}

}  // namespace

void showNotice(const window::Notice& notice) {
    const std::wstring text = fromUtf8(notice.text);
    const std::wstring title = fromUtf8(notice.title);
    const DWORD thread = GetCurrentThreadId();
    creationHook = SetWindowsHookExW(WH_CBT, watchCreation, nullptr, thread);
    const bool firstNotice = keyHook == nullptr;
    if (firstNotice) keyHook = SetWindowsHookExW(WH_MSGFILTER, filterKeys, nullptr, thread);
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
    if (creationHook != nullptr) {
        UnhookWindowsHookEx(creationHook);
        creationHook = nullptr;
    }
    if (firstNotice && keyHook != nullptr) {
        UnhookWindowsHookEx(keyHook);
        keyHook = nullptr;
    }
}

void showInstructions() { showNotice(window::kInstructionsNotice); }

void showAbout() { showNotice(window::kAboutNotice); }

}  // namespace vantrigo::win32
