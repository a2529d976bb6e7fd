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

// UTF-8 takes no default character: it has one for every character.
const char* defaultCharacter(unsigned codePage) { return codePage == CP_UTF8 ? nullptr : "?"; }

// The bytes the text takes in the code page, written into bytes when given.
int toBytes(unsigned codePage, std::wstring_view text, char* bytes, int size) {
    if (text.empty()) return 0;
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), lengthOf(text.size()), bytes,
                                           size, defaultCharacter(codePage), nullptr);
    return needed > 0 ? needed : 0;
}

std::string toMultiByte(unsigned codePage, std::wstring_view text) {
    const int needed = toBytes(codePage, text, nullptr, 0);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    if (needed > 0) toBytes(codePage, text, bytes.data(), needed);
    return bytes;
}

}  // namespace

std::wstring fromUtf8(std::string_view text) { return toWide(CP_UTF8, text); }

std::wstring fromGbk(std::string_view bytes) { return toWide(kGbkCodePage, bytes); }

std::string toGbk(std::wstring_view text) { return toMultiByte(kGbkCodePage, text); }

std::size_t gbkLength(std::wstring_view text) {
    return static_cast<std::size_t>(toBytes(kGbkCodePage, text, nullptr, 0));
}

std::string toUtf8(std::wstring_view text) { return toMultiByte(CP_UTF8, text); }

}  // namespace vantrigo::win32
