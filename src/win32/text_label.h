// A label that draws itself: the result line (filled, with the thin sunken
// edge) and the arrow label (transparent: only its text over the window's
// background). Never takes the focus.
#pragma once

#include "win32/child_control.h"

namespace vantrigo::win32 {

class TextLabel final : public ChildControl {
public:
    // What a press of the left mouse button on the label does.
    enum class Press {
        MovesWindow,   // moves the window as its title bar would, and goes no further
        PassesThrough  // goes to the window beneath, as if the label were not there
    };

    TextLabel(const window::ControlEntry& entry, Press press)
        : ChildControl(entry), press_(press) {}

    bool create(HWND parent, int id, const LooksResources& resources) override;
    void applyLooks(const LooksResources& resources) override;

private:
    static LRESULT CALLBACK labelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint();

    Press press_;
    const LooksResources* resources_ = nullptr;
    HFONT font_ = nullptr;  // WM_SETFONT's, as a control keeps it
};

// Starts moving the top-level window that holds child as a press on its title
// bar would; returns once the mouse button is released.
void startWindowMove(HWND child);

}  // namespace vantrigo::win32
