// The input box: a one-line EDIT control whose typed characters go through a
// filter before the control sees them, whose text can be set without the
// control's own change notification, and whose length limit counts the GBK
// bytes the converter counts.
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
    // every character arrives as a character message. Assistive technology
    // reads it under the description's name.
    bool create(HWND parent, int id, const LooksResources& resources) override;

    // Replaces the text while the box's EN_CHANGE is held back: no change
    // notice comes from it. The length limit does not apply.
    void setTextQuietly(std::wstring_view replacement);
    // Whether a change notice now comes from setTextQuietly.
    bool isQuiet() const { return quiet_; }

    // Asked at each change notice of the box: whether its text differs from
    // the text at the last notice or the last setTextQuietly, or a typed
    // character or a paste replaced the selection (with the same text, maybe).
    // Any other notice that changed nothing is no change: Wine's EDIT sends
    // one when the length limit keeps a typed character out.
    bool takeChange();

    // Typing and pasting stop where the text would take more than limit GBK
    // bytes (as an ANSI edit control on a Chinese Windows counts, and the
    // converter): a paste keeps what fits, never half a character; a longer
    // text already there stays. EM_LIMITTEXT holds the same number, which a
    // UTF-16 count never reaches first, for any edit the box does not see.
    // 0 (or less) sets the platform's maximum.
    void setLengthLimit(int limit);
    int lengthLimit() const;

    // Pastes the clipboard's text as the box's Paste does (WM_PASTE, Shift+
    // Insert, the context menu), within the limit, around the filter.
    void paste();

private:
    // Typed characters go through the filter and the limit before the box
    // sees them; the ways to paste come here.
    std::optional<LRESULT> beforeControl(UINT message, WPARAM wParam, LPARAM lParam) override;

    // GBK bytes left for what replaces the selection.
    std::size_t room() const;
    // The text's first line, cut to what fits in room(), never inside a
    // character.
    std::wstring fitting(std::wstring_view text) const;

    // Runs the box's own replacement of its selection by what the user typed
    // or pasted, whose change notice is a change even when the text reads as
    // before.
    LRESULT replacing(const std::function<LRESULT()>& replace);
    bool hasSelection() const;

    CharacterFilter filter_;
    bool quiet_ = false;
    bool replacing_ = false;
    std::wstring seen_;
};

}  // namespace vantrigo::win32
