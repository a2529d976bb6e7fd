#include "win32/text_codec.h"

#include <windows.h>

#include <climits>

namespace vantrigo::win32 {

namespace {

// The Win32 conversions count in int; our texts are a few dozen characters.
int lengthOf(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

std::wstring toWide(unsigned codePage, std::string_view text) {
    if (text.empty()) return {};
    const int length = lengthOf(text.size());
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
    return wide;
}

}  // namespace

std::wstring fromUtf8(std::string_view text) { return toWide(CP_UTF8, text); }

std::wstring fromGbk(std::string_view bytes) { return toWide(kGbkCodePage, bytes); }

std::string toGbk(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = lengthOf(text.size());
    const int needed =
        WideCharToMultiByte(kGbkCodePage, 0, text.data(), length, nullptr, 0, "?", nullptr);
    if (needed <= 0) return {};
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(kGbkCodePage, 0, text.data(), length, bytes.data(), needed, "?", nullptr);
    return bytes;
}

}  // namespace vantrigo::win32
