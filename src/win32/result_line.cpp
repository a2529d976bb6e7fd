#include "win32/result_line.h"

namespace vantrigo::win32 {

namespace {

// Posted to the line by a change, delivered once the event that made it is
// done.
constexpr UINT kAnnounceMessage = WM_USER + 1;

}  // namespace

bool ResultLine::create(HWND parent, int id, const LooksResources& resources) {
    if (!TextLabel::create(parent, id, resources)) return false;
    automation_ = std::make_unique<AutomationElement>(handle(), entry());
    return true;
}

void ResultLine::showResult(std::wstring_view text) {
    const std::wstring before = this->text();
    if (text == before) return;
    setText(text);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, handle(), OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, handle(), OBJID_CLIENT, CHILDID_SELF);
    if (announcePending_ || !anyoneListens()) return;
    if (PostMessageW(handle(), kAnnounceMessage, 0, 0)) {
        announcePending_ = true;
        shownBefore_ = before;
    }
}

bool ResultLine::anyoneListens() const {
    return IsWinEventHookInstalled(kLiveRegionChanged) ||
           (automation_ && automation_->clientsListen());
}

void ResultLine::announce() {
    announcePending_ = false;
    const std::wstring shown = text();
    if (shown.empty() || shown == shownBefore_) return;
    if (GetForegroundWindow() != GetAncestor(handle(), GA_ROOT)) return;
    NotifyWinEvent(kLiveRegionChanged, handle(), OBJID_CLIENT, CHILDID_SELF);
    if (automation_) automation_->announce(shown);
}

std::optional<LRESULT> ResultLine::beforeControl(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kAnnounceMessage:
            announce();
            return 0;
        case WM_GETOBJECT:
            if (automation_) {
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
