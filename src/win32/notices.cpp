#include "win32/notices.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/text_codec.h"

namespace vantrigo::win32 {

namespace {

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

LRESULT CALLBACK noticeProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    switch (message) {
        case WM_INITDIALOG: {
            const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
            openNotices.push_back(box);
            return result;
        }
        case WM_NCDESTROY: {
            openNotices.erase(std::remove(openNotices.begin(), openNotices.end(), box),
                              openNotices.end());
            RemoveWindowSubclass(box, noticeProc, kSubclassId);
            return DefSubclassProc(box, message, wParam, lParam);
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
