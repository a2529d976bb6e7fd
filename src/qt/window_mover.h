// Moves a window as its title bar would when the user drags its blank part.
// A press starts nothing: only once the pointer has gone the platform's drag
// distance with the button held does the window follow it, until the
// release; a press released where it was moves nothing. Where a client may
// place its own window (X11), the window follows the pointer itself, so the
// release always reaches it: a window manager's move asked for at the press
// waits for a release that a quick click or a touchpad's tap may send before
// the window manager has taken the pointer, and the window then follows the
// pointer until the next click. Where only the compositor moves windows
// (Wayland), the drag is handed to it, which knows whether the button is
// still held.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace vantrigo::qt {

class WindowMover final : public QObject {
public:
    explicit WindowMover(QWidget& window);

    // A left press on a part of the window that moves it. `pressed` is the
    // widget that took the press, which receives the moves and the release.
    void pressed(QWidget& pressed, const QMouseEvent& press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pointer at `at` on the screen, the button held.
    void follow(QPoint at);
    void stopWatching();

    QWidget& window_;
    QPointer<QWidget> watched_;  // from the press to the release
    QPoint pressedAt_;           // on the screen
    QPoint origin_;              // the window's place at the press
    bool following_ = false;
};

}  // namespace vantrigo::qt
