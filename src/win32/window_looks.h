// How the description looks on Win32: its colours as COLORREFs, its places at
// a DPI, and the GDI objects its fonts and colours need. Shared by the window
// and by a bare baseline window, so that both draw exactly alike.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "window/window_description.h"

namespace vantrigo::win32 {

constexpr COLORREF toColorRef(window::Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// A place of the description in pixels at dpi.
RECT scaledPlace(const window::Rect& place, unsigned dpi);

// The fonts and brushes of the description at one DPI, made on first use and
// deleted with the object. A window keeps one for the DPI of its monitor and
// makes a new one when that changes.
class LooksResources {
public:
    explicit LooksResources(unsigned dpi) : dpi_(dpi) {}
    ~LooksResources();
    LooksResources(const LooksResources&) = delete;
    LooksResources& operator=(const LooksResources&) = delete;

    unsigned dpi() const { return dpi_; }

    // "宋体" at its character height in pixels, in normal weight with the
    // default character set, precision, pitch and family and proof quality;
    // or the default GUI font, grown from the system's DPI to this one.
    HFONT font(const window::Font& font) const;

    // A solid brush of that colour.
    HBRUSH brush(window::Rgb colour) const;

private:
    struct MadeFont {
        window::Font font;
        HFONT handle;
        bool owned;
    };

    unsigned dpi_;
    mutable std::vector<MadeFont> fonts_;
    mutable std::vector<std::pair<window::Rgb, HBRUSH>> brushes_;
};

}  // namespace vantrigo::win32
