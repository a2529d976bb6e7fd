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

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// On one line: a message box's text may have several.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

std::wstring textOf(HWND window) {
    wchar_t buffer[1024] = {};
    // WM_GETTEXT reaches into another process, GetWindowText would not.
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return buffer;
}

std::wstring classOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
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

// A rectangle of the screen, or of a bitmap stretched, as 32-bit BGRX
// pixels, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

BITMAPINFO topDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Draws into a fresh 32-bit DIB of the size given and reads it back.
template <typename Draw>
Pixels drawn(int width, int height, Draw draw) {
    Pixels pixels{width, height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = topDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    draw(memory, screen);
    GdiFlush();
    std::memcpy(pixels.data.data(), bits, pixels.data.size() * sizeof(std::uint32_t));
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

Pixels screenPixels(const RECT& place) {
    return drawn(place.right - place.left, place.bottom - place.top, [&](HDC memory, HDC screen) {
        BitBlt(memory, 0, 0, place.right - place.left, place.bottom - place.top, screen, place.left,
               place.top, SRCCOPY);
    });
}

// The bitmap file stretched to the size given, as the installer loads it
// for a picture of that size.
Pixels filePixels(const wchar_t* file, int width, int height) {
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, file, IMAGE_BITMAP, width, height, LR_LOADFROMFILE));
    if (bitmap == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", utf8(file).c_str());
        std::exit(2);
    }
    Pixels pixels = drawn(width, height, [&](HDC memory, HDC screen) {
        HDC source = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(source, bitmap);
        BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    });
    DeleteObject(bitmap);
    return pixels;
}

bool isAlike(std::uint32_t a, std::uint32_t b) {
    int distance = 0;
    for (int shift : {0, 8, 16}) {
        distance +=
            std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    }
    return distance <= 24;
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
    // A bottom-up 24-bit BMP, which every viewer opens.
    const int rowBytes = (shot.width * 3 + 3) & ~3;
    std::vector<unsigned char> rows(static_cast<std::size_t>(rowBytes) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
        unsigned char* row = rows.data() + static_cast<std::size_t>(shot.height - 1 - y) * rowBytes;
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.data[static_cast<std::size_t>(y) * shot.width + x];
            row[3 * x] = pixel & 0xff;
            row[3 * x + 1] = (pixel >> 8) & 0xff;
            row[3 * x + 2] = (pixel >> 16) & 0xff;
        }
    }
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = shot.width;
    header.biHeight = shot.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(rows.size());
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4d42;
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + header.biSizeImage;
    FILE* out = _wfopen(file, L"wb");
    if (out == nullptr) return 2;
    std::fwrite(&fileHeader, sizeof fileHeader, 1, out);
    std::fwrite(&header, sizeof header, 1, out);
    std::fwrite(rows.data(), 1, rows.size(), out);
    std::fclose(out);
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
