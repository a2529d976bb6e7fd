// The input box: a one-line EDIT control whose typed characters go through a
// filter before the control sees them, and whose text can be set without the
// control's own change notification.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "win32/child_control.h"

namespace vantrigo::win32 {

class InputBox final : public ChildControl {
public:
    // Asked with the code of every character typed into the box (WM_CHAR,
    // control characters included) before the box acts on it: false drops it.
    using CharacterFilter = std::function<bool(std::int32_t code)>;

    InputBox(const window::ControlEntry& entry, CharacterFilter filter);

    // One line, scrolled horizontally, text centred, the thin sunken edge;
    // no length limit of its own (the platform's maximum) and no IME, so that
    // every character arrives as a character message.
    bool create(HWND parent, int id, const LooksResources& resources) override;

    // Replaces the text while the box's EN_CHANGE is held back: no change
    // notice comes from it. The length limit does not apply.
    void setTextQuietly(std::wstring_view replacement);
    // Whether a change notice now comes from setTextQuietly.
    bool isQuiet() const { return quiet_; }

    // Asked at each change notice of the box: whether its text differs from
    // the text at the last notice or the last setTextQuietly. A notice that
    // changed nothing is no change: Wine's EDIT sends one when the length
    // limit keeps a typed character out.
    bool takeChange();

    // EM_LIMITTEXT: typing and pasting stop at limit characters; a longer
    // text already there stays.
    void setLengthLimit(int limit);
    int lengthLimit() const;

private:
    // Typed characters go through the filter before the box sees them.
    std::optional<LRESULT> beforeControl(UINT message, WPARAM wParam, LPARAM lParam) override;

    CharacterFilter filter_;
    bool quiet_ = false;
    std::wstring seen_;
};

}  // namespace vantrigo::win32
