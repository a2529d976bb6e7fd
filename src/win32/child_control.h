// What every control of the main window has: its entry of the description
// (place, text, kind and so its looks), its window, and the place and font at
// the DPI of the window's monitor. The kinds derive from it.
#pragma once

// windows.h goes before the other Windows headers, which need it.
#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>

#include "win32/window_looks.h"
#include "window/window_description.h"

namespace vantrigo::win32 {

class ChildControl {
public:
    explicit ChildControl(const window::ControlEntry& entry);
    virtual ~ChildControl() = default;
    ChildControl(const ChildControl&) = delete;
    ChildControl& operator=(const ChildControl&) = delete;

    HWND handle() const { return handle_; }
    const window::ControlEntry& entry() const { return entry_; }
    const window::Looks& looks() const { return looks_; }
    int id() const { return GetDlgCtrlID(handle_); }
    std::wstring text() const;
    // Replaces the text; the control redraws itself.
    void setText(std::wstring_view text);

    // Creates the control's window, hidden until the parent is shown.
    virtual bool create(HWND parent, int id, const LooksResources& resources) = 0;

    // Moves the control to its place at the resources' DPI and gives it their
    // font; again whenever the window's DPI changes.
    virtual void applyLooks(const LooksResources& resources);

    // The answer to WM_CTLCOLOR*: the text and background colours of the
    // looks on dc and the background's brush; nullptr leaves both to Windows.
    HBRUSH colourDc(HDC dc, const LooksResources& resources) const;

protected:
    bool createWindow(HWND parent, int id, DWORD exStyle, const wchar_t* windowClass,
                      const std::wstring& text, DWORD style, const LooksResources& resources);

    // Routes the control's messages through beforeControl first
    // (SetWindowSubclass), until the control's window ends.
    bool subclass();
    // A message before the control's own procedure sees it: a result takes
    // the message and is its answer; none passes it on.
    virtual std::optional<LRESULT> beforeControl(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self);

    const window::ControlEntry& entry_;
    const window::Looks& looks_;
    HWND handle_ = nullptr;
};

}  // namespace vantrigo::win32
