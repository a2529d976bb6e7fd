// The window's focus rules: when the window is active again, after another
// window's turn or after it was minimised and restored (also when Windows
// activates it while still minimised, before the restore, as it does from
// the taskbar), the control that had the focus gets it back, and none when
// none had it. A plain window would give the focus to itself, a dialog would
// look for a control to focus; neither is wanted.
#pragma once

#include <windows.h>

#include <optional>

namespace vantrigo::win32 {

class FocusKeeper {
public:
    // The top-level window whose controls' focus is kept.
    void attach(HWND window) { window_ = window; }

    // Sees each of the window's messages before the window does: the answer
    // when the message is the keeper's alone, nothing when the window goes on
    // with it.
    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // What had the focus as the window goes inactive or is minimised.
    void remember();
    void giveBack();

    HWND window_ = nullptr;
    HWND focusWhenInactive_ = nullptr;
    bool minimised_ = false;
};

}  // namespace vantrigo::win32
