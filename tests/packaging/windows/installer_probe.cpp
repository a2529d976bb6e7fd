// Looks at the installer's windows from outside, for the installer's tests:
// what Windows itself says of them, which X cannot tell.
//   installer_probe windows
//       every visible top-level window and its visible controls, one line
//       each, texts in UTF-8:
//         window TITLE
//         control CLASS TEXT
//   installer_probe shot TITLE FILE
//       the window titled TITLE (and spaces after it) as the screen shows it, into FILE (a 24-bit
//       BMP)
//   installer_probe pictures TITLE BMP...
//       for every picture the window shows (a static control with a bitmap),
//       the share of its pixels on the screen that are those of each BMP
//       stretched to its size:
//         picture WIDTH HEIGHT PERCENT...
//   installer_probe sleep SECONDS
//       prints "sleeping", then does nothing for that long: copied in the
//       program's place, it stands for a copy of it whose window this session
//       does not see (another user's)
// Exits 1 when there is no window titled TITLE.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "probe_support.h"

namespace {

using namespace vantrigo::probe;

// On one line: a message box's text may have several.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

BOOL CALLBACK collectVisible(HWND window, LPARAM found) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

std::vector<HWND> visibleControls(HWND window) {
    std::vector<HWND> controls;
    EnumChildWindows(window, collectVisible, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

int printWindows() {
    std::vector<HWND> windows;
    EnumWindows(collectVisible, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        std::printf("window %s\n", oneLine(utf8(textOf(window))).c_str());
        for (HWND control : visibleControls(window)) {
            std::printf("control %s %s\n", utf8(classOf(control)).c_str(),
                        oneLine(utf8(textOf(control))).c_str());
        }
    }
    return 0;
}

int percentAlike(const Pixels& a, const Pixels& b) {
    std::size_t alike = 0;
    for (std::size_t i = 0; i < a.data.size(); ++i) {
        if (isAlike(a.data[i], b.data[i])) ++alike;
    }
    return a.data.empty() ? 0 : static_cast<int>(100 * alike / a.data.size());
}

// The visible top-level window titled so; the installer's inner pages add a
// space to the title.
HWND windowTitled(const std::wstring& title) {
    std::vector<HWND> windows;
    EnumWindows(collectVisible, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        std::wstring text = textOf(window);
        while (!text.empty() && text.back() == L' ') text.pop_back();
        if (text == title) return window;
    }
    std::fprintf(stderr, "no window titled %s\n", utf8(title).c_str());
    return nullptr;
}

int saveShot(const wchar_t* title, const wchar_t* file) {
    HWND window = windowTitled(title);
    if (window == nullptr) return 1;
    RECT place{};
    GetWindowRect(window, &place);
    const Pixels shot = screenPixels(place);
    if (!saveBmp(shot, file)) return 2;
    std::printf("shot %d %d\n", shot.width, shot.height);
    return 0;
}

int comparePictures(const wchar_t* title, int count, wchar_t** files) {
    HWND window = windowTitled(title);
    if (window == nullptr) return 1;
    for (HWND control : visibleControls(window)) {
        if (classOf(control) != L"Static" ||
            (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP) {
            continue;
        }
        RECT place{};
        GetWindowRect(control, &place);
        const Pixels shown = screenPixels(place);
        std::printf("picture %d %d", shown.width, shown.height);
        for (int i = 0; i < count; ++i) {
            std::printf(" %d",
                        percentAlike(shown, filePixels(files[i], shown.width, shown.height)));
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc == 2 && command == L"windows") return printWindows();
    if (argc == 4 && command == L"shot") return saveShot(argv[2], argv[3]);
    if (argc >= 4 && command == L"pictures") return comparePictures(argv[2], argc - 3, argv + 3);
    if (argc == 3 && command == L"sleep") {
        std::puts("sleeping");
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(_wtoi(argv[2])) * 1000);
        return 0;
    }
    std::fprintf(stderr,
                 "usage: installer_probe windows | shot TITLE FILE | pictures TITLE BMP... | "
                 "sleep SECONDS\n");
    return 2;
}
