/*
 * Scales design pixels at 96 DPI to a window's DPI and finds that DPI. The per-monitor user32
 * functions are used where the system exports them, otherwise the screen's LOGPIXELSY. Each
 * function is looked up once, in a function-local static.
 */
#include "win32/dpi.h"

namespace vantrigo::win32 {

namespace {

// Resolved at run time so that the program also starts where they are missing.
template <typename Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForSystemFunction = UINT(WINAPI*)();
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

unsigned screenDpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return kDesignDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Without a screen DC or a positive answer, 96 is assumed, so scaling leaves pixels unchanged.
    return dpi > 0 ? static_cast<unsigned>(dpi) : kDesignDpi;
}

}  // namespace

int scaled(int pixels, unsigned dpi) {
    // MulDiv rounds: 10 pixels at 144 DPI become 15, and 7 at 120 become 9 (8.75 rounded).
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

unsigned windowDpi(HWND window) {
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
    }
    return screenDpi();
}

unsigned systemDpi() {
    static const auto getDpiForSystem = user32Function<GetDpiForSystemFunction>("GetDpiForSystem");
    if (getDpiForSystem != nullptr) return getDpiForSystem();
    return screenDpi();
}

int systemMetric(int index, unsigned dpi) {
    static const auto getSystemMetricsForDpi =
        user32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    if (getSystemMetricsForDpi != nullptr) return getSystemMetricsForDpi(index, dpi);
    // GetSystemMetrics answers at the system DPI, so the result is rescaled from that to dpi.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(systemDpi()));
}

}  // namespace vantrigo::win32
