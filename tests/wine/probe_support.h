// What the probes that look at another program's windows from inside Wine
// share: texts read across processes, and the screen's pixels, read, drawn,
// compared and saved. Header only, for the probes of the Windows tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vantrigo::probe {

inline std::string utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

// A window's text; WM_GETTEXT reaches into another process, GetWindowText
// would not.
inline std::wstring textOf(HWND window) {
    wchar_t buffer[1024] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return buffer;
}

inline std::wstring classOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// A rectangle of the screen, or of a bitmap, as 32-bit BGRX pixels, top row
// first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;

    std::uint32_t at(int x, int y) const {
        return data[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

// Draws into a fresh 32-bit DIB of the size given and reads it back.
template <typename Draw>
Pixels drawn(int width, int height, Draw draw) {
    Pixels pixels{width, height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(width) *
                                             static_cast<std::size_t>(height))};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    draw(memory, screen);
    GdiFlush();
    if (bits != nullptr) {
        std::memcpy(pixels.data.data(), bits, pixels.data.size() * sizeof(std::uint32_t));
    }
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

inline Pixels screenPixels(const RECT& place) {
    return drawn(place.right - place.left, place.bottom - place.top, [&](HDC memory, HDC screen) {
        BitBlt(memory, 0, 0, place.right - place.left, place.bottom - place.top, screen, place.left,
               place.top, SRCCOPY);
    });
}

// The bitmap file stretched to the size given, as a picture control of that
// size loads it; its own size when none is given.
inline Pixels filePixels(const wchar_t* file, int width = 0, int height = 0) {
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, file, IMAGE_BITMAP, width, height, LR_LOADFROMFILE));
    if (bitmap == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", utf8(file).c_str());
        std::exit(2);
    }
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    Pixels pixels = drawn(size.bmWidth, size.bmHeight, [&](HDC memory, HDC screen) {
        HDC source = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(source, bitmap);
        BitBlt(memory, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    });
    DeleteObject(bitmap);
    return pixels;
}

// The sum of the three channels' differences.
inline int distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16}) {
        sum +=
            std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    }
    return sum;
}

inline bool isAlike(std::uint32_t a, std::uint32_t b) { return distance(a, b) <= 24; }

// Writes the pixels as a bottom-up 24-bit BMP, which every viewer opens.
inline bool saveBmp(const Pixels& shot, const wchar_t* file) {
    const int rowBytes = (shot.width * 3 + 3) & ~3;
    std::vector<unsigned char> rows(static_cast<std::size_t>(rowBytes) *
                                    static_cast<std::size_t>(shot.height));
    for (int y = 0; y < shot.height; ++y) {
        unsigned char* row = rows.data() + static_cast<std::size_t>(shot.height - 1 - y) *
                                               static_cast<std::size_t>(rowBytes);
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.at(x, y);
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
    if (out == nullptr) return false;
    std::fwrite(&fileHeader, sizeof fileHeader, 1, out);
    std::fwrite(&header, sizeof header, 1, out);
    std::fwrite(rows.data(), 1, rows.size(), out);
    std::fclose(out);
    return true;
}

}  // namespace vantrigo::probe
