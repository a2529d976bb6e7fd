/*
 * Builds the option or check button from its kind and group flag and keeps no check state of its
 * own: isChecked and setChecked ask and set the control itself.
 */
#include "win32/option_button.h"

#include <uxtheme.h>

#include "win32/text_codec.h"

namespace vantrigo::win32 {

bool OptionButton::create(HWND parent, int id, const LooksResources& resources) {
    DWORD style = BS_LEFT | BS_VCENTER;
    // Only the option kind wraps its caption; a check box stays on one line.
    style |= kind_ == Kind::Option ? BS_AUTORADIOBUTTON | BS_MULTILINE : BS_AUTOCHECKBOX;
    if (groupStart_) style |= WS_GROUP;
    if (!createWindow(parent, id, 0, L"BUTTON", fromUtf8(entry().caption()), style, resources)) {
        return false;
    }
    SetWindowTheme(handle(), L"", L"");
    return true;
}

bool OptionButton::isChecked() const {
    return SendMessageW(handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void OptionButton::setChecked(bool checked) {
    SendMessageW(handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace vantrigo::win32
