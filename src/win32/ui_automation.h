// The result line as UI Automation sees it, on uiautomationcore.dll, which
// is loaded when a UI Automation client first asks.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "window/window_description.h"

struct IRawElementProviderSimple;

namespace vantrigo::win32 {

// The result line as a UI Automation element of its own: a status bar named
// as in Active Accessibility, a polite live region. Its provider is made when
// a UI Automation client first asks for the window and lives until the
// window ends (disconnect).
class AutomationElement {
public:
    AutomationElement(HWND control, const window::ControlEntry& entry)
        : control_(control), entry_(entry) {}
    ~AutomationElement();
    AutomationElement(const AutomationElement&) = delete;
    AutomationElement& operator=(const AutomationElement&) = delete;

    // The answer to WM_GETOBJECT for UI Automation's own object id; nothing
    // for other ids.
    std::optional<LRESULT> answerGetObject(WPARAM wParam, LPARAM lParam);

    // Whether a UI Automation client asked for the element and still listens.
    bool clientsListen() const;

    // Tells UI Automation clients of a new text: a notification with the text
    // where the system has them (Windows 10 1709 on; the most recent one of a
    // burst is read), else the live region's change.
    void announce(std::wstring_view text);

    // The window ends: clients let go of the element.
    void disconnect();

private:
    HWND control_;
    const window::ControlEntry& entry_;
    IRawElementProviderSimple* provider_ = nullptr;
};

}  // namespace vantrigo::win32
