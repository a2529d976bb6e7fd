// How the window's pieces look on Qt: the description's fonts, colours, thin
// sunken edge and icon. Shared by the window and by the bare baseline window
// of the start-up benchmark, so that both draw exactly alike.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QSize>

#include "window/window_description.h"

class QPainter;
class QWidget;

namespace vantrigo::qt {

// Minimise and close, no maximise; the size is fixed by the window itself.
inline constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

constexpr QColor toQColor(window::Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}
constexpr QRect toQRect(const window::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}
constexpr QSize toQSize(const window::Size& size) { return {size.width, size.height}; }

// The description's font: "宋体" at a pixel size in normal weight, or the
// default GUI font.
QFont toQFont(const window::Font& font);

// The icon at the window's sizes, and twice those sizes on a dense screen.
QIcon programIcon();

// The thin sunken edge of an edit box, around the widget's rectangle.
void paintStaticEdge(QPainter& painter, const QWidget& widget);

// Moves the window to the centre of the primary screen by its outer size.
void centreOnPrimaryScreen(QWidget& top);

// The main window's title, icon, fixed size and background.
void applyWindowLooks(QWidget& top);

// The looks of a control of that kind: font, colours, frame, alignment and
// pointer. The control is of the kind's Qt class or derived from it.
void applyLooks(QWidget& control, window::Control kind);

// The control's object name, its place in the client area, and the focus
// rule: no control is a focus stop, only a click gives one the focus.
void placeControl(QWidget& control, const window::ControlEntry& entry);

}  // namespace vantrigo::qt
