// A label that draws itself: the arrow label (transparent: only its text over
// the window's background) and, as ResultLine, the result line (filled, with
// the thin sunken edge). Never takes the focus. A left press on it does what
// window_rules.h says for its kind: it moves the window, or passes through to
// the window beneath. Assistive technology reads it under the description's
// name and role (accessibility.h).
#pragma once

#include "win32/child_control.h"
#include "window/window_rules.h"

namespace vantrigo::win32 {

class TextLabel : public ChildControl {
public:
    explicit TextLabel(const window::ControlEntry& entry);

    bool create(HWND parent, int id, const LooksResources& resources) override;
    void applyLooks(const LooksResources& resources) override;

protected:
    // The label's messages go here before its own handling (WM_GETOBJECT).
    std::optional<LRESULT> beforeControl(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK labelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint();

    window::LeftPress press_;
    const LooksResources* resources_ = nullptr;
    HFONT font_ = nullptr;  // WM_SETFONT's, as a control keeps it
};

// After a left press on child: moves the top-level window that holds it as a
// press on its title bar would, once the pointer leaves the drag rectangle
// with the button held (a tap moves nothing); returns once the button is
// released.
void startWindowMove(HWND child);

}  // namespace vantrigo::win32
