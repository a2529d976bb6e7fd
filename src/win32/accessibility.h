// What assistive technology reads of the controls the system cannot describe
// by itself: the input box, which has no caption, and the two labels, which
// draw themselves. Each answers WM_GETOBJECT with the system's own object for
// its window (oleacc's proxy) under the description's name and role; the
// result line also answers UI Automation clients itself (ui_automation.h), so
// that it can be a polite live region and raise its announcements. The buttons need nothing:
// the system's objects read their captions, which are the description's.
//
// Nothing here runs before an assistive technology asks: COM and
// uiautomationcore.dll are loaded on the first request.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "window/window_description.h"

namespace vantrigo::win32 {

// EVENT_OBJECT_LIVEREGIONCHANGED, which the headers declare from Windows 8
// on; before it, the system hands it to whoever listens as any other event.
inline constexpr DWORD kLiveRegionChanged = 0x8019;

// The Active Accessibility role of a kind of control, where the system's
// object for its window class has another: the result line is a status bar
// and the arrow label static text (both draw themselves, which the system
// knows nothing of). 0: the system's own role.
long accessibleRole(window::Control control);

// The description's name for the control, with what its window shows now.
std::wstring accessibleNameOf(HWND control, const window::ControlEntry& entry);

// The answer to WM_GETOBJECT that a control of the description gives: for
// OBJID_CLIENT, the system's own object for it under the description's name
// (window_rules.h's accessibleName, with the control's text as what it
// shows), role and, for the result line, value. Nothing for other objects,
// which the system answers.
std::optional<LRESULT> answerGetObject(HWND control, const window::ControlEntry& entry,
                                       WPARAM wParam, LPARAM lParam);

}  // namespace vantrigo::win32
