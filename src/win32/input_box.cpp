#include "win32/input_box.h"

#include <imm.h>

namespace vantrigo::win32 {

InputBox::InputBox(const window::ControlEntry& entry, CharacterFilter filter)
    : ChildControl(entry), filter_(std::move(filter)) {}

bool InputBox::create(HWND parent, int id, const LooksResources& resources) {
    DWORD style = ES_AUTOHSCROLL;
    if (looks().alignment == window::Alignment::Centre) style |= ES_CENTER;
    const DWORD exStyle = looks().staticEdge ? WS_EX_STATICEDGE : 0;
    if (!createWindow(parent, id, exStyle, L"EDIT", {}, style, resources)) return false;
    // An IME would hand its text to the box in one piece, around the filter;
    // the box takes digits only, which need none.
    ImmAssociateContextEx(handle(), nullptr, 0);
    setLengthLimit(0);
    return subclass();
}

void InputBox::setTextQuietly(std::wstring_view replacement) {
    const bool wasQuiet = quiet_;
    quiet_ = true;
    setText(replacement);
    quiet_ = wasQuiet;
    seen_ = text();
}

bool InputBox::takeChange() {
    std::wstring now = text();
    if (now == seen_) return false;
    seen_ = std::move(now);
    return true;
}

void InputBox::setLengthLimit(int limit) {
    SendMessageW(handle(), EM_LIMITTEXT, static_cast<WPARAM>(limit > 0 ? limit : 0), 0);
}

int InputBox::lengthLimit() const {
    return static_cast<int>(SendMessageW(handle(), EM_GETLIMITTEXT, 0, 0));
}

std::optional<LRESULT> InputBox::beforeControl(UINT message, WPARAM wParam, LPARAM) {
    const bool typed = message == WM_CHAR || message == WM_IME_CHAR;
    if (typed && filter_ && !filter_(static_cast<std::int32_t>(wParam))) return 0;
    return std::nullopt;
}

}  // namespace vantrigo::win32
