// The result line: a filled label with the thin sunken edge, which the user
// cannot focus or select; a left press on it moves the window.
//
// Assistive technology reads it as a status bar named "转换结果：" and the
// result, with the result as its value, and hears of each new result without
// the focus moving: the line is a polite live region. Each change of its text
// changes its name and value (EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_
// VALUECHANGE). A new result is announced (EVENT_OBJECT_LIVEREGIONCHANGED,
// and for UI Automation clients a notification or the live region's change)
// when the session says (ConverterSession).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "win32/text_label.h"
#include "win32/ui_automation.h"

namespace vantrigo::win32 {

class ResultLine final : public TextLabel {
public:
    using TextLabel::TextLabel;

    bool create(HWND parent, int id, const LooksResources& resources) override;

    // Shows the result; an unchanged result changes nothing.
    void showResult(std::wstring_view text);
    // Whether any assistive technology listens for announcements.
    bool anyoneListens() const;
    // Tells assistive technology of the result the line shows.
    void announce();

private:
    std::optional<LRESULT> beforeControl(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::unique_ptr<AutomationElement> automation_;
};

}  // namespace vantrigo::win32
