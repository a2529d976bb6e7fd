/*
 * Drags a window by the pointer. pressed() records where the press was and where the window stood,
 * then filters the pressed widget's events. The filter follows left-button moves and stops on a
 * release, a hide, or a move without the left button. follow() waits for the drag distance, then
 * either moves the window by the pointer's offset or hands the drag to the compositor.
 */
#include "qt/window_mover.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace vantrigo::qt {

namespace {

// Whether the compositor alone places windows, so a drag must be handed to it.
bool compositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

WindowMover::WindowMover(QWidget& window) : QObject(&window), window_(window) {}

void WindowMover::pressed(QWidget& pressed, const QMouseEvent& press) {
    // A new press drops the watch on any earlier widget, so only one widget is filtered at a time.
    stopWatching();
    watched_ = &pressed;
    pressedAt_ = press.globalPosition().toPoint();
    origin_ = window_.pos();
    pressed.installEventFilter(this);
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_) return false;
    switch (event->type()) {
        case QEvent::MouseMove: {
            const auto& move = static_cast<const QMouseEvent&>(*event);
            if (move.buttons().testFlag(Qt::LeftButton)) {
                follow(move.globalPosition().toPoint());
            } else {
                stopWatching();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::Hide:
            stopWatching();
            break;
        default:
            break;
    }
    // Only watches: the widget still gets every event, the release included.
    return false;
}

void WindowMover::follow(QPoint at) {
    const QPoint by = at - pressedAt_;
    // The threshold applies only before following starts. For example, with a drag distance of 10,
    // a pointer 4 right and 3 down has gone 7 and moves nothing.
    if (!following_ && by.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return;
    if (compositorPlacesWindows()) {
        stopWatching();
        if (QWindow* handle = window_.windowHandle()) handle->startSystemMove();
        return;
    }
    following_ = true;
    window_.move(origin_ + by);
}

void WindowMover::stopWatching() {
    // QPointer is null if the watched widget was destroyed, so nothing is removed from a dead
    // object.
    if (watched_) watched_->removeEventFilter(this);
    watched_ = nullptr;
    following_ = false;
}

}  // namespace vantrigo::qt
