/*
 * Creates the push button and subclasses it only when the looks ask for the hand pointer, so that
 * beforeControl can answer WM_SETCURSOR; raiseClick sends the parent the same WM_COMMAND a click
 * sends.
 */
#include "win32/push_button.h"

#include "win32/text_codec.h"

namespace vantrigo::win32 {

bool PushButton::create(HWND parent, int id, const LooksResources& resources) {
    DWORD style = BS_CENTER | BS_VCENTER | WS_GROUP;
    style |= looks().defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (!createWindow(parent, id, 0, L"BUTTON", fromUtf8(entry().caption()), style, resources)) {
        return false;
    }
    // Without the hand pointer the button needs no subclass.
    return !looks().handPointer || subclass();
}

void PushButton::raiseClick() const {
    SendMessageW(GetParent(handle()), WM_COMMAND, MAKEWPARAM(id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(handle()));
}

std::optional<LRESULT> PushButton::beforeControl(UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_SETCURSOR || LOWORD(lParam) != HTCLIENT) return std::nullopt;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

}  // namespace vantrigo::win32
