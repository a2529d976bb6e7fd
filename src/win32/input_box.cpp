#include "win32/input_box.h"

#include <commctrl.h>
#include <imm.h>

#include "win32/accessibility.h"
#include "win32/text_codec.h"

namespace vantrigo::win32 {

namespace {

bool isDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// A control code or DEL types nothing into an edit control.
bool typesNothing(WPARAM code) { return code < 0x20 || code == 0x7F; }

// Characters are one UTF-16 unit, or two for a surrogate pair.
std::size_t characterLength(std::wstring_view text, std::size_t at) {
    const bool pair =
        at + 1 < text.size() && IS_HIGH_SURROGATE(text[at]) && IS_LOW_SURROGATE(text[at + 1]);
    return pair ? 2 : 1;
}

std::wstring clipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            text.assign(locked, wcsnlen(locked, GlobalSize(data) / sizeof(wchar_t)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace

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
    if (now == seen_ && !replacing_) return false;
    seen_ = std::move(now);
    return true;
}

void InputBox::setLengthLimit(int limit) {
    SendMessageW(handle(), EM_LIMITTEXT, static_cast<WPARAM>(limit > 0 ? limit : 0), 0);
}

int InputBox::lengthLimit() const {
    return static_cast<int>(SendMessageW(handle(), EM_GETLIMITTEXT, 0, 0));
}

std::size_t InputBox::room() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    std::wstring kept = text();
    if (start < end && end <= kept.size()) kept.erase(start, end - start);
    const std::size_t limit = static_cast<std::size_t>(lengthLimit());
    const std::size_t taken = gbkLength(kept);
    return taken < limit ? limit - taken : 0;
}

std::wstring InputBox::fitting(std::wstring_view text) const {
    // A one-line box takes a paste up to its first line break.
    text = text.substr(0, text.find_first_of(L"\r\n"));
    std::size_t left = room();
    std::size_t fits = 0;
    while (fits < text.size()) {
        const std::size_t length = characterLength(text, fits);
        const std::size_t bytes = gbkLength(text.substr(fits, length));
        if (bytes > left) break;
        left -= bytes;
        fits += length;
    }
    return std::wstring(text.substr(0, fits));
}

void InputBox::paste() {
    const std::wstring fits = fitting(clipboardText(handle()));
    if (fits.empty()) return;
    replacing([&] {
        return SendMessageW(handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(fits.c_str()));
    });
}

bool InputBox::hasSelection() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return start != end;
}

LRESULT InputBox::replacing(const std::function<LRESULT()>& replace) {
    const bool was = replacing_;
    replacing_ = hasSelection();
    const LRESULT result = replace();
    replacing_ = was;
    return result;
}

std::optional<LRESULT> InputBox::beforeControl(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
        case WM_IME_CHAR: {
            if (filter_ && !filter_(static_cast<std::int32_t>(wParam))) return 0;
            if (typesNothing(wParam)) return std::nullopt;
            const wchar_t typed = static_cast<wchar_t>(wParam);
            if (gbkLength(std::wstring_view(&typed, 1)) > room()) return 0;
            return replacing([&] { return DefSubclassProc(handle(), message, wParam, lParam); });
        }
        case WM_PASTE:
            paste();
            return 0;
        case WM_KEYDOWN:
            // The box's own Shift+Insert would paste past the limit.
            if (wParam == VK_INSERT && isDown(VK_SHIFT) && !isDown(VK_CONTROL) &&
                !isDown(VK_MENU)) {
                paste();
                return 0;
            }
            // Ctrl+A types code 1, which the filter refuses, as every other
            // Ctrl+letter's code; an edit control that also selects all on
            // the key itself (Wine's) would let this one past the filter.
            if (wParam == 'A' && isDown(VK_CONTROL) && !isDown(VK_MENU)) return 0;
            return std::nullopt;
        case WM_GETOBJECT:
            return answerGetObject(handle(), entry(), wParam, lParam);
        default:
            return std::nullopt;
    }
}

}  // namespace vantrigo::win32
