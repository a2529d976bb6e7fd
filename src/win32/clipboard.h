// Copying the result line to the clipboard.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace vantrigo::win32 {

// Puts the text on the clipboard in place of whatever it held, in every
// format: as Unicode text, from which Windows derives the ANSI and OEM forms,
// so that every program reads the same characters. The empty text puts an
// empty text there. False, and nothing changed, when the clipboard cannot be
// opened (another program holds it); false with the clipboard emptied when
// the memory cannot be had. owner becomes the clipboard's owner.
bool setClipboardText(HWND owner, std::wstring_view text);

// The window's copies: what it puts on the clipboard, whether the clipboard
// still holds exactly that, unchanged since, and news of another program's
// copy. Failures are silent.
class ClipboardCopier {
public:
    ClipboardCopier() = default;
    // Stops watching the clipboard.
    ~ClipboardCopier();
    ClipboardCopier(const ClipboardCopier&) = delete;
    ClipboardCopier& operator=(const ClipboardCopier&) = delete;

    // Puts the text on the clipboard with owner as its owner (setClipboardText);
    // whether the clipboard holds it now.
    bool put(HWND owner, std::wstring_view text);

    // Whether the clipboard still holds exactly this text as this copier put
    // it there, with owner as its owner.
    bool holds(HWND owner, std::wstring_view text) const;

    // From now on tells `taken` each time the clipboard changes away from
    // what this copier put there (WM_CLIPBOARDUPDATE, delivered by the
    // thread's message loop, a notice's included). Once is enough: later
    // calls replace the one told.
    void watch(std::function<void()> taken);

private:
    static LRESULT CALLBACK listenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool placed_ = false;
    HWND owner_ = nullptr;
    std::wstring text_;
    DWORD sequence_ = 0;
    HWND listener_ = nullptr;  // a message-only window, made on the first watch
    std::function<void()> taken_;
};

}  // namespace vantrigo::win32
