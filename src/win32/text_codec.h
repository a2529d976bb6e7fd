// Windows takes the window's texts as UTF-16; the converter reads and writes
// GBK bytes and the window description is UTF-8. These are the crossings, each
// with its code page named: GBK is code page 936 whatever the system's ANSI
// code page is.
#pragma once

#include <string>
#include <string_view>

namespace vantrigo::win32 {

inline constexpr unsigned kGbkCodePage = 936;

// A text of the description or of the notices.
std::wstring fromUtf8(std::string_view text);

// A text of the converter. Bytes that are no GBK character become what
// Windows makes of them (the default character).
std::wstring fromGbk(std::string_view bytes);

// A text for the converter: toGbk(L"１２") == "\xA3\xB1\xA3\xB2". A character
// GBK cannot hold becomes '?'.
std::string toGbk(std::wstring_view text);

// toGbk(text).size(), without making the text: how the converter counts it.
std::size_t gbkLength(std::wstring_view text);

// A text for the window description's rules, which read UTF-8.
std::string toUtf8(std::wstring_view text);

}  // namespace vantrigo::win32
