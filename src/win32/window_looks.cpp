#include "win32/window_looks.h"

#include "win32/dpi.h"
#include "win32/text_codec.h"

namespace vantrigo::win32 {

namespace {

HFONT makeFont(const window::Font& font, unsigned dpi, bool& owned) {
    owned = false;
    auto* stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (font.isDefaultGui()) {
        const unsigned madeFor = systemDpi();
        if (dpi == madeFor) return stock;
        LOGFONTW grown{};
        if (GetObjectW(stock, sizeof grown, &grown) != sizeof grown) return stock;
        grown.lfHeight = MulDiv(grown.lfHeight, static_cast<int>(dpi), static_cast<int>(madeFor));
        HFONT made = CreateFontIndirectW(&grown);
        owned = made != nullptr;
        return owned ? made : stock;
    }
    // A negative height asks for the character height, without the leading.
    const std::wstring face = fromUtf8(font.face);
    HFONT made = CreateFontW(-scaled(font.pixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    owned = made != nullptr;
    return owned ? made : stock;
}

}  // namespace

RECT scaledPlace(const window::Rect& place, unsigned dpi) {
    const int left = scaled(place.x, dpi);
    const int top = scaled(place.y, dpi);
    return {left, top, left + scaled(place.width, dpi), top + scaled(place.height, dpi)};
}

LooksResources::~LooksResources() {
    for (const MadeFont& made : fonts_) {
        if (made.owned) DeleteObject(made.handle);
    }
    for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
}

HFONT LooksResources::font(const window::Font& font) const {
    for (const MadeFont& made : fonts_) {
        if (made.font.face == font.face && made.font.pixels == font.pixels) return made.handle;
    }
    bool owned = false;
    HFONT handle = makeFont(font, dpi_, owned);
    fonts_.push_back({font, handle, owned});
    return handle;
}

HBRUSH LooksResources::brush(window::Rgb colour) const {
    for (const auto& [made, brush] : brushes_) {
        if (made == colour) return brush;
    }
    HBRUSH brush = CreateSolidBrush(toColorRef(colour));
    if (brush == nullptr) return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    brushes_.emplace_back(colour, brush);
    return brush;
}

}  // namespace vantrigo::win32
