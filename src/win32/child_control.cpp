/*
 * Wraps one child window built from a description entry. createWindow makes the window at the
 * entry's place, scaled to the resources' DPI, with the font its looks name; applyLooks moves,
 * resizes and re-fonts it the same way. colourDc sets a device context's colours from the looks
 * and returns the brush to paint with. subclass sends every message through beforeControl first,
 * where a derived control may answer it, though the base answers none. The object is passed to the
 * window as creation data and subclass data, so it must outlive the window.
 */
#include "win32/child_control.h"

#include <commctrl.h>

namespace vantrigo::win32 {

namespace {

// Only shown controls are windows, and every shown kind has looks.
const window::Looks& looksOfShown(const window::ControlEntry& entry) {
    // Static, so the reference returned for kinds without looks stays valid after the call.
    static constexpr window::Looks kNone{};
    const window::Looks* looks = window::looksOf(entry.control);
    return looks != nullptr ? *looks : kNone;
}

}  // namespace

ChildControl::ChildControl(const window::ControlEntry& entry)
    : entry_(entry), looks_(looksOfShown(entry)) {}

bool ChildControl::createWindow(HWND parent, int id, DWORD exStyle, const wchar_t* windowClass,
                                const std::wstring& text, DWORD style,
                                const LooksResources& resources) {
    const RECT place = scaledPlace(entry_.place, resources.dpi());
    handle_ = CreateWindowExW(
        exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
    if (handle_ == nullptr) return false;
    // FALSE skips a redraw at creation; applyLooks passes TRUE so that a live window repaints in
    // its new font.
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(resources.font(looks_.font)), FALSE);
    return true;
}

std::wstring ChildControl::text() const {
    const int length = GetWindowTextLengthW(handle_);
    if (length <= 0) return {};
    // One extra wide character holds the terminator; resizing to the copied count drops it and
    // covers text shorter than the reported length.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(handle_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void ChildControl::setText(std::wstring_view text) {
    // Copied because a string_view need not end in a null.
    const std::wstring terminated(text);
    SetWindowTextW(handle_, terminated.c_str());
}

void ChildControl::applyLooks(const LooksResources& resources) {
    const RECT place = scaledPlace(entry_.place, resources.dpi());
    SetWindowPos(handle_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(resources.font(looks_.font)), TRUE);
}

HBRUSH ChildControl::colourDc(HDC dc, const LooksResources& resources) const {
    // nullptr when the looks set neither colour, leaving the colours to the default.
    if (!looks_.text && !looks_.background) return nullptr;
    if (looks_.text) SetTextColor(dc, toColorRef(*looks_.text));
    const window::Rgb background = looks_.background.value_or(window::kBackground);
    SetBkColor(dc, toColorRef(background));
    return resources.brush(background);
}

bool ChildControl::subclass() {
    return SetWindowSubclass(handle_, subclassProc, 0, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

std::optional<LRESULT> ChildControl::beforeControl(UINT, WPARAM, LPARAM) { return std::nullopt; }

LRESULT CALLBACK ChildControl::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    // The subclass is removed on the window's last message, which skips beforeControl and goes
    // straight to the default.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, subclassProc, 0);
    } else if (const auto answer =
                   reinterpret_cast<ChildControl*>(self)->beforeControl(message, wParam, lParam)) {
        return *answer;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace vantrigo::win32
