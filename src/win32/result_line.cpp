/*
 * Adds to the label a UI Automation element made once the window exists. The element answers
 * WM_GETOBJECT ahead of the label's own answer and is disconnected on WM_DESTROY; showResult
 * raises the name and value events, and announce raises the live-region ones.
 */
#include "win32/result_line.h"

#include "win32/accessibility.h"

namespace vantrigo::win32 {

bool ResultLine::create(HWND parent, int id, const LooksResources& resources) {
    if (!TextLabel::create(parent, id, resources)) return false;
    automation_ = std::make_unique<AutomationElement>(handle(), entry());
    return true;
}

void ResultLine::showResult(std::wstring_view text) {
    // The comparison keeps a repeated result from raising name and value events again.
    if (text == this->text()) return;
    setText(text);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, handle(), OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, handle(), OBJID_CLIENT, CHILDID_SELF);
}

bool ResultLine::anyoneListens() const {
    // Listeners are checked two ways: a WinEvent hook for the live-region event, or UI Automation
    // clients of the element.
    return IsWinEventHookInstalled(kLiveRegionChanged) ||
           (automation_ && automation_->clientsListen());
}

void ResultLine::announce() {
    NotifyWinEvent(kLiveRegionChanged, handle(), OBJID_CLIENT, CHILDID_SELF);
    if (automation_) automation_->announce(text());
}

std::optional<LRESULT> ResultLine::beforeControl(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETOBJECT:
            if (automation_) {
                // When the element gives no answer, the label's own accessibility answer follows.
                if (const auto answer = automation_->answerGetObject(wParam, lParam)) return answer;
            }
            break;
        case WM_DESTROY:
            if (automation_) automation_->disconnect();
            break;
        default:
            break;
    }
    return TextLabel::beforeControl(message, wParam, lParam);
}

}  // namespace vantrigo::win32
