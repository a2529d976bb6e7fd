// How the description looks on Win32: its colours as COLORREFs, its places at
// a DPI, and the GDI objects its fonts and colours need. Shared by the window
// and by a bare baseline window, so that both draw exactly alike.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/window_description.h"

namespace vantrigo::win32 {

constexpr COLORREF toColorRef(window::Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// A place of the description in pixels at dpi.
RECT scaledPlace(const window::Rect& place, unsigned dpi);

// What the window shows in its fonts: every caption of the description, and
// the digits and letters of the input and the result. A font without a glyph
// for one of them would draw it as a box.
std::wstring windowTexts();

// Whether the font has a glyph of its own for every character of text (font
// linking aside, which draws some of them from other fonts on Windows).
bool hasGlyphs(HFONT font, std::wstring_view text);

// A new font as wanted if it has every glyph of texts, whatever language
// Windows is set to and whatever fonts it has: wanted itself; else the same
// in the GB2312 character set, for which the font mapper picks a face with
// the Chinese characters; else the first installed face of that character
// set that has them all; else wanted as it is, having no better.
HFONT fontWithGlyphs(const LOGFONTW& wanted, std::wstring_view texts);

// The face the font mapper chose for the font (GetTextFace).
std::wstring faceOf(HFONT font);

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
    // default precision, pitch and family and proof quality, asked for by its
    // English name, SimSun, in the GB2312 character set; or the default GUI
    // font, grown from the system's DPI to this one. Either as
    // fontWithGlyphs finds it for windowTexts(): where it lacks the Chinese
    // characters, an installed face that has them, at the same height.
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
