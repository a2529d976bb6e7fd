// The clipboard as another program of the desktop sees and uses it, for the
// tests of the Win32 front-end.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

namespace vantrigo::win32 {

// A hidden window to own the clipboard, as the main window does.
class Owner {
public:
    Owner()
        : handle_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr)) {}
    ~Owner() { DestroyWindow(handle_); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    HWND handle() const { return handle_; }

private:
    HWND handle_;
};

// The clipboard's text in a format, as another program reads it.
template <typename Char>
std::optional<std::basic_string<Char>> clipboardText(UINT format) {
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::basic_string<Char>> text;
    if (HANDLE data = GetClipboardData(format)) {
        if (const auto* chars = static_cast<const Char*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

inline std::optional<std::wstring> unicodeText() { return clipboardText<wchar_t>(CF_UNICODETEXT); }
inline std::optional<std::string> ansiText() { return clipboardText<char>(CF_TEXT); }

// What another program would do: put its own text there.
inline void copyElsewhere(HWND other, const char* text) {
    ASSERT_TRUE(OpenClipboard(other));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    SetClipboardData(RegisterClipboardFormatW(L"Vantrigo test format"), nullptr);
    CloseClipboard();
}

}  // namespace vantrigo::win32
