// Copying the result line to the system clipboard.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace vantrigo::qt {

// Puts the text on the system clipboard (X11 CLIPBOARD selection, or the
// Wayland clipboard) in place of whatever it held; the empty text puts an
// empty text there. Returns whether the clipboard now serves this text.
bool setClipboardText(const QString& text);

// Whether the clipboard holds exactly this text from us: another program's
// copy is never asked for, so this costs no round trip to its owner.
bool clipboardHolds(const QString& text);

// Tells `taken`, for as long as `context` lives, each time another program
// may have taken the clipboard from us: on X11 when another client owns the
// CLIPBOARD selection; on Wayland also each time the program becomes active
// again, since a compositor gives the clipboard only to the focused client.
void watchClipboard(QObject& context, std::function<void()> taken);

}  // namespace vantrigo::qt
