// The result line: a filled label with the thin sunken edge, which the user
// cannot focus or select; a left press on it moves the window.
//
// Assistive technology reads it as a status bar named "转换结果：" and the
// result, with the result as its value, and hears of each new result without
// the focus moving: the line is a polite live region. Each change of its text
// changes its name and value (EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_
// VALUECHANGE); once the event that showed it is done, a new result is
// announced (EVENT_OBJECT_LIVEREGIONCHANGED, and for UI Automation clients a
// notification or the live region's change) when it is not empty, differs
// from the one shown before the event, and the window is the active one: a
// result in a window in the background is nobody's news. So a mode change,
// which shows the empty input's result for a moment and then empties the
// line, announces nothing. While no assistive technology listens, nothing is
// announced.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "win32/accessibility.h"
#include "win32/text_label.h"

namespace vantrigo::win32 {

class ResultLine final : public TextLabel {
public:
    using TextLabel::TextLabel;

    bool create(HWND parent, int id, const LooksResources& resources) override;

    // Shows the result; an unchanged result changes nothing.
    void showResult(std::wstring_view text);

private:
    std::optional<LRESULT> beforeControl(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool anyoneListens() const;
    void announce();

    std::unique_ptr<AutomationElement> automation_;
    bool announcePending_ = false;
    std::wstring shownBefore_;  // the result before the changes yet to announce
};

}  // namespace vantrigo::win32
