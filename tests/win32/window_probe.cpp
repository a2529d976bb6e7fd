// Looks at the running program's windows from outside, for the end-to-end
// tests: what Windows itself says of them, which X cannot tell (the outer
// size, the focus, the checks and texts of the controls, the notices).
// Prints one line per fact, texts in UTF-8, and exits 1 when the main window
// is not there:
//   screen WIDTH HEIGHT
//   window LEFT TOP WIDTH HEIGHT          outer rectangle
//   client WIDTH HEIGHT
//   style HEX exstyle HEX
//   focus none | window | control ID
//   control ID CLASS X Y WIDTH HEIGHT CHECKED STYLE EXSTYLE TEXT   (client coordinates)
//   notice X Y TITLE | TEXT    one per open message box of the program, with
//                              the middle of its button on the screen
// With `--version PROGRAM` it prints the version resource of that file
// instead, as Explorer shows it:
//   version FILEVERSION | ProductName | FileDescription
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "win32/text_codec.h"
#include "window/window_description.h"

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        needed, nullptr, nullptr);
    return bytes;
}

std::wstring textOf(HWND window) {
    wchar_t buffer[512] = {};
    // WM_GETTEXT reaches into another process, GetWindowText would not.
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    return buffer;
}

std::wstring classOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

BOOL CALLBACK printControl(HWND control, LPARAM parent) {
    if (GetParent(control) != reinterpret_cast<HWND>(parent)) return TRUE;
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&place), 2);
    DWORD_PTR checked = 0;
    SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &checked);
    std::printf("control %d %s %ld %ld %ld %ld %d %08lx %08lx %s\n", GetDlgCtrlID(control),
                utf8(classOf(control)).c_str(), place.left, place.top, place.right - place.left,
                place.bottom - place.top, checked == BST_CHECKED ? 1 : 0,
                static_cast<unsigned long>(GetWindowLongW(control, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(control, GWL_EXSTYLE)),
                utf8(textOf(control)).c_str());
    return TRUE;
}

struct NoticeSearch {
    DWORD process;
};

BOOL CALLBACK printNoticeText(HWND child, LPARAM) {
    if (classOf(child) == L"Static" && !textOf(child).empty()) {
        std::printf(" | %s", utf8(textOf(child)).c_str());
    }
    return TRUE;
}

BOOL CALLBACK findButton(HWND child, LPARAM found) {
    if (classOf(child) != L"Button") return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

BOOL CALLBACK printNotice(HWND window, LPARAM search) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != reinterpret_cast<const NoticeSearch*>(search)->process) return TRUE;
    if (classOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    HWND button = nullptr;
    EnumChildWindows(window, findButton, reinterpret_cast<LPARAM>(&button));
    RECT place{};
    if (button != nullptr) GetWindowRect(button, &place);
    std::printf("notice %ld %ld %s", (place.left + place.right) / 2, (place.top + place.bottom) / 2,
                utf8(textOf(window)).c_str());
    EnumChildWindows(window, printNoticeText, 0);
    std::printf("\n");
    return TRUE;
}

std::wstring versionString(const std::vector<char>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

int printVersion(const wchar_t* program) {
    const DWORD size = GetFileVersionInfoSizeW(program, nullptr);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoW(program, 0, size, info.data())) {
        std::printf("no version\n");
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) return 1;
    std::printf("version %lu.%lu.%lu.%lu | %s | %s\n",
                static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
                static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
                static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
                static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)),
                utf8(versionString(info, L"ProductName")).c_str(),
                utf8(versionString(info, L"FileDescription")).c_str());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"--version") return printVersion(argv[2]);
    const std::wstring title = vantrigo::win32::fromUtf8(vantrigo::window::kTitle);
    HWND main = FindWindowW(nullptr, title.c_str());
    if (main == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RECT outer{};
    GetWindowRect(main, &outer);
    std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top);
    RECT client{};
    GetClientRect(main, &client);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    std::printf("style %08lx exstyle %08lx\n",
                static_cast<unsigned long>(GetWindowLongW(main, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(main, GWL_EXSTYLE)));

    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(main, &process);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) {
        std::printf("focus none\n");
    } else if (info.hwndFocus == main) {
        std::printf("focus window\n");
    } else {
        std::printf("focus control %d\n", GetDlgCtrlID(info.hwndFocus));
    }
    EnumChildWindows(main, printControl, reinterpret_cast<LPARAM>(main));
    NoticeSearch search{process};
    EnumWindows(printNotice, reinterpret_cast<LPARAM>(&search));
    return 0;
}
