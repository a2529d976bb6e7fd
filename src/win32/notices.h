// The instructions and about notices.
#pragma once

#include "window/notice_texts.h"

namespace vantrigo::win32 {

// A message box with the notice's text and title, the information icon and
// one OK button, owned by no window: the main window stays enabled, its
// messages go on through the box's own loop, and further notices open on
// top. Returns when the box is closed, however it was closed. Only the
// newest box's loop runs, yet every open box answers its own keys (Escape and
// Enter close it).
void showNotice(const window::Notice& notice);

void showInstructions();
void showAbout();

}  // namespace vantrigo::win32
