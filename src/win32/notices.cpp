#include "win32/notices.h"

#include <windows.h>

#include "win32/text_codec.h"

namespace vantrigo::win32 {

void showNotice(const window::Notice& notice) {
    const std::wstring text = fromUtf8(notice.text);
    const std::wstring title = fromUtf8(notice.title);
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}

void showInstructions() { showNotice(window::kInstructionsNotice); }

void showAbout() { showNotice(window::kAboutNotice); }

}  // namespace vantrigo::win32
