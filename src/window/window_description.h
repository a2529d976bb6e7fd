// The main window's description: its properties and its twenty controls in
// the order they are created, with their places, texts and looks. Fixed data
// of the program, read by every front-end; it names no toolkit's types.
//
// Texts are UTF-8. Places are in pixels of the client area at 96 dots per inch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "converter/conversion_modes.h"

namespace vantrigo::window {

struct Size {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool intersects(const Rect& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::string_view kTitle = "Vantrigo－BY：Tolvasen";

// The window is laid out for a 349 x 398 frame: a 3-pixel fixed border and a
// 23-pixel title bar around this client area. It is centred by the outer size.
inline constexpr Size kOuterSize{349, 398};
inline constexpr Size kClientSize{343, 369};

// Both timers tick at this interval from the moment they are created.
inline constexpr int kTimerIntervalMs = 100;

inline constexpr Rgb kBackground{242, 234, 219};

// A face at a character height in pixels; no face is the platform's default
// GUI font at its own size.
struct Font {
    std::string_view face;
    int pixels = 0;

    constexpr bool isDefaultGui() const { return face.empty(); }
};

inline constexpr std::string_view kSongTi = "宋体";

enum class Control {
    CopyTimer,
    AutoCopyBox,
    ModeButton,
    GuardTimer,
    AboutButton,
    InstructionsButton,
    ResultLine,
    ArrowLabel,
    InputBox,
};

// Text is always centred vertically, on one line.
enum class Alignment { Left, Centre };

// How a kind of control looks and behaves beyond its place and text.
struct Looks {
    std::optional<Rgb> text{};        // the platform's colour when unset
    std::optional<Rgb> background{};  // filled with it; unset: the platform's, or
                                      // the window's background where transparent
    bool transparent = false;         // only the text is drawn, over the window
    Font font{};
    Alignment alignment = Alignment::Left;
    bool staticEdge = false;        // the thin sunken edge of an edit box
    bool defaultButton = false;     // the default push button's frame; Enter clicks it
    bool handPointer = false;       // the pointer over it is the platform's hand
    bool takesFocus = false;        // a click gives it the focus; nothing else does
    bool pressMovesWindow = false;  // a left press moves the window (window_rules.h)
};

struct ControlLooks {
    Control control;
    Looks looks;
};

// clang-format off
inline constexpr std::array<ControlLooks, 7> kLooks{{
    {Control::AutoCopyBox,
     {.text = Rgb{0, 136, 255}, .background = Rgb{255, 255, 255}, .takesFocus = true}},
    {Control::ModeButton,
     {.text = Rgb{192, 96, 0}, .background = Rgb{255, 255, 255}, .takesFocus = true}},
    {Control::AboutButton,
     {.font = {kSongTi, 12}, .alignment = Alignment::Centre, .defaultButton = true,
      .handPointer = true, .takesFocus = true}},
    {Control::InstructionsButton,
     {.font = {kSongTi, 12}, .alignment = Alignment::Centre, .defaultButton = true,
      .handPointer = true, .takesFocus = true}},
    {Control::ResultLine,
     {.text = Rgb{0, 128, 0}, .background = Rgb{255, 255, 255}, .font = {kSongTi, 14},
      .alignment = Alignment::Centre, .staticEdge = true, .pressMovesWindow = true}},
    {Control::ArrowLabel,
     {.text = Rgb{0, 0, 0}, .transparent = true, .font = {kSongTi, 12}}},
    {Control::InputBox,
     {.text = Rgb{255, 0, 0}, .background = Rgb{255, 255, 255}, .font = {kSongTi, 14},
      .alignment = Alignment::Centre, .staticEdge = true, .takesFocus = true}},
}};
// clang-format on

// Where the looks of a kind of control stand in kLooks; kLooks.size() for
// timers, which have none. An index rather than a pointer, so that the
// compile-time checks (window_description.cpp) never compare an address with
// null: compilers differ on whether that comparison is a constant
// expression, and the index is one under all of them.
constexpr std::size_t looksIndex(Control control) {
    std::size_t index = 0;
    while (index < kLooks.size() && kLooks[index].control != control) ++index;
    return index;
}

// Whether controls of that kind are shown; timers are not.
constexpr bool isShown(Control control) { return looksIndex(control) < kLooks.size(); }

// The looks of a kind of control that is shown; timers have none.
constexpr const Looks* looksOf(Control control) {
    return isShown(control) ? &kLooks[looksIndex(control)].looks : nullptr;
}

struct ControlEntry {
    Control control;
    std::string_view name;  // an identifier, never shown; mode buttons take theirs
                            // from the mode table
    Rect place;             // in the client area; empty for timers
    std::string_view text;  // mode buttons take their captions from the mode table
    ConversionMode mode = ConversionMode::HexToDec;  // mode buttons only

    std::string_view controlName() const {
        return control == Control::ModeButton ? modeInfo(mode).buttonName : name;
    }
    std::string_view caption() const {
        return control == Control::ModeButton ? modeInfo(mode).caption : text;
    }
};

// The description's order: controls are created in it, and the Enter key
// goes by it when it looks for the first default button.
// clang-format off
inline constexpr std::array<ControlEntry, 20> kControls{{
    {Control::CopyTimer,          "时钟2",     {},                   {}},
    {Control::AutoCopyBox,        "选择框1",   {32, 173, 184, 24},   "自动复制转换结果到剪辑版"},
    {Control::ModeButton,         {},          {32, 132, 72, 24},    {}, ConversionMode::BinToHex},
    {Control::ModeButton,         {},          {135, 132, 72, 24},   {}, ConversionMode::BinToDec},
    {Control::ModeButton,         {},          {236, 132, 72, 24},   {}, ConversionMode::BinToOct},
    {Control::ModeButton,         {},          {32, 92, 72, 24},     {}, ConversionMode::OctToHex},
    {Control::ModeButton,         {},          {135, 92, 72, 24},    {}, ConversionMode::OctToDec},
    {Control::ModeButton,         {},          {236, 92, 72, 24},    {}, ConversionMode::OctToBin},
    {Control::ModeButton,         {},          {32, 54, 72, 24},     {}, ConversionMode::DecToHex},
    {Control::ModeButton,         {},          {135, 54, 72, 24},    {}, ConversionMode::DecToOct},
    {Control::ModeButton,         {},          {236, 54, 72, 24},    {}, ConversionMode::DecToBin},
    {Control::ModeButton,         {},          {236, 16, 72, 24},    {}, ConversionMode::HexToBin},
    {Control::ModeButton,         {},          {135, 16, 72, 24},    {}, ConversionMode::HexToOct},
    {Control::ModeButton,         {},          {32, 16, 72, 24},     {}, ConversionMode::HexToDec},
    {Control::GuardTimer,         "时钟1",     {},                   {}},
    {Control::AboutButton,        "按钮2",     {199, 320, 81, 24},   "关于"},
    {Control::InstructionsButton, "按钮1",     {55, 320, 81, 24},    "说明"},
    {Control::ResultLine,         "标签1",     {35, 276, 272, 24},   {}},
    {Control::ArrowLabel,         "透明标签1", {163, 246, 16, 22},   "转"},
    {Control::InputBox,           "编辑框1",   {35, 215, 272, 24},   {}},
}};
// clang-format on

// The mode whose button is checked when the window opens.
inline constexpr ConversionMode kInitialMode = ConversionMode::HexToDec;

// What assistive technology calls the two controls that show no caption.
inline constexpr std::string_view kInputAccessibleName = "待转换的数";
inline constexpr std::string_view kResultAccessibleName = "转换结果";
// Between the result line's name and the result it shows, in its full name.
inline constexpr std::string_view kResultNameSeparator = "：";

}  // namespace vantrigo::window
