// A mode's option button or the auto-copy check box: an automatic BUTTON that
// checks itself on a click (an option button unchecks the others of its
// group) and tells its parent with BN_CLICKED.
#pragma once

#include "win32/child_control.h"

namespace vantrigo::win32 {

class OptionButton final : public ChildControl {
public:
    enum class Kind { Option, Check };

    // groupStart: the control begins a group (WS_GROUP); the option buttons
    // after it up to the next group form one with it.
    OptionButton(const window::ControlEntry& entry, Kind kind, bool groupStart)
        : ChildControl(entry), kind_(kind), groupStart_(groupStart) {}

    // Text left-aligned and vertically centred; an option button wraps a
    // caption that is too long. Drawn without the visual style, which would
    // ignore the looks' text colour.
    bool create(HWND parent, int id, const LooksResources& resources) override;

    bool isChecked() const;
    // Checks or unchecks it without a click: no BN_CLICKED follows.
    void setChecked(bool checked);

private:
    Kind kind_;
    bool groupStart_;
};

}  // namespace vantrigo::win32
