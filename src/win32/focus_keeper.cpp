#include "win32/focus_keeper.h"

namespace vantrigo::win32 {

namespace {

// Posted when the window is restored from minimised: the focus goes back once
// the restore is done, since the system focuses the window itself at its end.
constexpr UINT kGiveFocusBackMessage = WM_USER + 1;

}  // namespace

std::optional<LRESULT> FocusKeeper::onMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_ACTIVATE:
            // Activated while minimised, the focus goes back once the window
            // is restored (WM_SIZE).
            if (LOWORD(wParam) == WA_INACTIVE) {
                remember();
            } else if (HIWORD(wParam) == 0 && !minimised_) {
                giveBack();
            }
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                // Wine leaves the only window active as it minimises it.
                remember();
                minimised_ = true;
            } else if (wParam == SIZE_RESTORED && minimised_) {
                minimised_ = false;
                PostMessageW(window_, kGiveFocusBackMessage, 0, 0);
            }
            return std::nullopt;
        case kGiveFocusBackMessage: {
            // Unless the focus went to a control since the restore.
            HWND focus = GetFocus();
            if (GetActiveWindow() == window_ && !IsIconic(window_) &&
                (focus == nullptr || focus == window_)) {
                giveBack();
            }
            return 0;
        }
        case WM_KILLFOCUS:
            // The window itself had the focus and it goes elsewhere (or, as
            // the window is minimised, nowhere): no control had it.
            if (reinterpret_cast<HWND>(wParam) == nullptr ||
                !IsChild(window_, reinterpret_cast<HWND>(wParam))) {
                focusWhenInactive_ = nullptr;
            }
            return std::nullopt;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE) remember();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void FocusKeeper::remember() {
    HWND focus = GetFocus();
    if (focus == window_) {
        focusWhenInactive_ = nullptr;
    } else if (focus != nullptr && IsChild(window_, focus)) {
        focusWhenInactive_ = focus;
    }
    // No focus at all: the system took it as it minimised the window; what
    // had it before stays remembered.
}

void FocusKeeper::giveBack() {
    const bool restore = focusWhenInactive_ != nullptr && IsWindow(focusWhenInactive_) &&
                         IsChild(window_, focusWhenInactive_);
    SetFocus(restore ? focusWhenInactive_ : window_);
}

}  // namespace vantrigo::win32
