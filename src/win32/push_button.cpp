#include "win32/push_button.h"

#include <commctrl.h>

#include "win32/code_pages.h"

namespace vantrigo::win32 {

bool PushButton::create(HWND parent, int id, const LooksResources& resources) {
    DWORD style = BS_CENTER | BS_VCENTER | WS_GROUP;
    style |= looks().defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (!createWindow(parent, id, 0, L"BUTTON", fromUtf8(entry().caption()), style, resources)) {
        return false;
    }
    return !looks().handPointer || subclass(pointerProc);
}

bool PushButton::isDefaultStyle() const {
    return (GetWindowLongW(handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void PushButton::raiseClick() const {
    SendMessageW(GetParent(handle()), WM_COMMAND, MAKEWPARAM(id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(handle()));
}

LRESULT CALLBACK PushButton::pointerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, pointerProc, 0);
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace vantrigo::win32
