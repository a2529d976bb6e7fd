// A notice button: a push button in the default-button style as the looks
// say, with the hand pointer over it. Its click reaches the parent as
// BN_CLICKED, from the mouse, Space, or raiseClick.
#pragma once

#include "win32/child_control.h"

namespace vantrigo::win32 {

class PushButton final : public ChildControl {
public:
    using ChildControl::ChildControl;

    bool create(HWND parent, int id, const LooksResources& resources) override;

    // Raises the button's click event as a click would, without pressing it:
    // the focus stays where it is.
    void raiseClick() const;

private:
    // The hand pointer over the button, where the looks ask for it.
    std::optional<LRESULT> beforeControl(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace vantrigo::win32
