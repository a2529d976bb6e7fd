// Copying the result line to the clipboard.
#pragma once

#include <windows.h>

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

// The copy timer's ticks: while auto-copy is on, the result goes to the
// clipboard at each tick. While the clipboard still holds exactly the text
// this copier put there, unchanged since, nothing is put again, so that
// clipboard managers and histories see no new copy ten times a second;
// anything copied elsewhere is replaced at the next tick. Failures are silent.
class ClipboardCopier {
public:
    void onCopyTick(HWND owner, bool autoCopyOn, std::wstring_view resultText);

private:
    bool stillHolds(HWND owner, std::wstring_view text) const;

    bool placed_ = false;
    std::wstring text_;
    DWORD sequence_ = 0;
};

}  // namespace vantrigo::win32
