// What assistive technology reads of the controls the system cannot describe
// by itself: the input box, which has no caption, and the two labels, which
// draw themselves. Each answers WM_GETOBJECT with the system's own object for
// its window (oleacc's proxy) under the description's name and role, and the
// result line also answers UI Automation clients itself, so that it can be a
// polite live region and raise its announcements. The buttons need nothing:
// the system's objects read their captions, which are the description's.
//
// Nothing here runs before an assistive technology asks: COM and
// uiautomationcore.dll are loaded on the first request.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "window/window_description.h"

struct IRawElementProviderSimple;

namespace vantrigo::win32 {

// EVENT_OBJECT_LIVEREGIONCHANGED, which the headers declare from Windows 8
// on; before it, the system hands it to whoever listens as any other event.
inline constexpr DWORD kLiveRegionChanged = 0x8019;

// The Active Accessibility role of a kind of control, where the system's
// object for its window class has another: the result line is a status bar
// and the arrow label static text (both draw themselves, which the system
// knows nothing of). 0: the system's own role.
long accessibleRole(window::Control control);

// The answer to WM_GETOBJECT that a control of the description gives: for
// OBJID_CLIENT, the system's own object for it under the description's name
// (window_rules.h's accessibleName, with the control's text as what it
// shows), role and, for the result line, value. Nothing for other objects,
// which the system answers.
std::optional<LRESULT> answerGetObject(HWND control, const window::ControlEntry& entry,
                                       WPARAM wParam, LPARAM lParam);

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
