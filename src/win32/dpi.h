// Dots per inch: the description's places and sizes are pixels at 96 dots per
// inch, and the window draws them at the DPI of the monitor it is on. The
// per-monitor functions come with Windows 10 1607; before it the screen's DPI
// applies to every window.
#pragma once

#include <windows.h>

namespace vantrigo::win32 {

inline constexpr unsigned kDesignDpi = 96;

// pixels at 96 DPI as pixels at dpi, rounded to the nearest.
int scaled(int pixels, unsigned dpi);

// The DPI of the monitor the window is on.
unsigned windowDpi(HWND window);

// The DPI the system's own objects (the stock fonts) were made for.
unsigned systemDpi();

// GetSystemMetrics at dpi (icon sizes).
int systemMetric(int index, unsigned dpi);

}  // namespace vantrigo::win32
