#include "win32/window_looks.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "win32/dpi.h"
#include "win32/text_codec.h"

namespace vantrigo::win32 {

namespace {

// The description's faces by the names every Windows' font mapper knows:
// "宋体" is SimSun's Chinese name, which a Windows in another language may
// not recognise.
struct FaceName {
    std::string_view described;
    const wchar_t* mapped;
};
constexpr std::array<FaceName, 1> kFaceNames{{{window::kSongTi, L"SimSun"}}};

std::wstring mapperFace(std::string_view face) {
    for (const FaceName& name : kFaceNames) {
        if (name.described == face) return name.mapped;
    }
    return fromUtf8(face);
}

void setFace(LOGFONTW& font, std::wstring_view face) {
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::wmemcpy(font.lfFaceName, face.data(), length);
    font.lfFaceName[length] = L'\0';
}

int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
    auto& found = *reinterpret_cast<std::vector<std::wstring>*>(faces);
    const std::wstring face = font->lfFaceName;
    // "@" faces are the vertical forms, for text set top to bottom.
    if (!face.empty() && face.front() != L'@' &&
        std::find(found.begin(), found.end(), face) == found.end()) {
        found.push_back(face);
    }
    return 1;
}

// The installed faces of a character set, in the order Windows lists them.
std::vector<std::wstring> facesOf(BYTE charSet) {
    std::vector<std::wstring> faces;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return faces;
    LOGFONTW wanted{};
    wanted.lfCharSet = charSet;
    EnumFontFamiliesExW(dc, &wanted, collectFace, reinterpret_cast<LPARAM>(&faces), 0);
    DeleteDC(dc);
    return faces;
}

// A new font like wanted with that character set and face, if it has every
// glyph of texts; else none.
HFONT madeWithGlyphs(LOGFONTW font, BYTE charSet, std::wstring_view face, std::wstring_view texts) {
    font.lfCharSet = charSet;
    if (!face.empty()) setFace(font, face);
    HFONT made = CreateFontIndirectW(&font);
    if (made == nullptr || hasGlyphs(made, texts)) return made;
    DeleteObject(made);
    return nullptr;
}

HFONT makeFont(const window::Font& font, unsigned dpi, bool& owned) {
    owned = false;
    auto* stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW wanted{};
    if (font.isDefaultGui()) {
        const unsigned madeFor = systemDpi();
        if (dpi == madeFor && hasGlyphs(stock, windowTexts())) return stock;
        if (GetObjectW(stock, sizeof wanted, &wanted) != sizeof wanted) return stock;
        wanted.lfHeight = MulDiv(wanted.lfHeight, static_cast<int>(dpi), static_cast<int>(madeFor));
    } else {
        // A negative height asks for the character height, without the
        // leading; the character set is the one the font mapper gives to a
        // face with the Chinese characters.
        wanted.lfHeight = -scaled(font.pixels, dpi);
        wanted.lfWeight = FW_NORMAL;
        wanted.lfCharSet = GB2312_CHARSET;
        wanted.lfOutPrecision = OUT_DEFAULT_PRECIS;
        wanted.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        wanted.lfQuality = PROOF_QUALITY;
        wanted.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        setFace(wanted, mapperFace(font.face));
    }
    HFONT made = fontWithGlyphs(wanted, windowTexts());
    owned = made != nullptr;
    return owned ? made : stock;
}

}  // namespace

std::wstring windowTexts() {
    std::wstring texts = L"0123456789ABCDEFabcdef";
    for (const window::ControlEntry& entry : window::kControls) texts += fromUtf8(entry.caption());
    return texts;
}

bool hasGlyphs(HFONT font, std::wstring_view text) {
    if (text.empty()) return true;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return false;
    HGDIOBJ previous = SelectObject(dc, font);
    std::vector<WORD> glyphs(text.size());
    const DWORD converted = GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()),
                                             glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, previous);
    DeleteDC(dc);
    // A font GDI cannot tell of is taken for one without them.
    if (converted == GDI_ERROR) return false;
    return std::none_of(glyphs.begin(), glyphs.end(), [](WORD glyph) { return glyph == 0xFFFF; });
}

HFONT fontWithGlyphs(const LOGFONTW& wanted, std::wstring_view texts) {
    if (HFONT made = madeWithGlyphs(wanted, wanted.lfCharSet, {}, texts)) return made;
    if (HFONT made = madeWithGlyphs(wanted, GB2312_CHARSET, {}, texts)) return made;
    for (const std::wstring& face : facesOf(GB2312_CHARSET)) {
        if (HFONT made = madeWithGlyphs(wanted, GB2312_CHARSET, face, texts)) return made;
    }
    return CreateFontIndirectW(&wanted);
}

std::wstring faceOf(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return {};
    HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return face;
}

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
