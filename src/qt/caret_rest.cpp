/*
 * Rests a focused box's caret. Input or focus restarts a single-shot timer set to the desktop's
 * blink timeout; when the timer fires, rest saves the application's cursor flash time and sets it
 * to 0. The next input, a focus loss, a hide or destruction puts the saved time back.
 * restedFlashTime_ holds a value only while the caret rests, so restoring without a rest does
 * nothing.
 */
#include "qt/caret_rest.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleHints>
#include <QWidget>

namespace vantrigo::qt {

std::chrono::milliseconds CaretRest::desktopBlinkTimeout() {
    // The user's file first, then the system's, in the order GTK lets them
    // override each other. 0 is a caret that never blinks.
    QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation,
                                                  QStringLiteral("gtk-3.0/settings.ini"));
    // The system file goes last, so any user file that gives a value wins.
    files << QStringLiteral("/etc/gtk-3.0/settings.ini");
    for (const QString& file : files) {
        const QSettings settings(file, QSettings::IniFormat);
        bool number = false;
        const int seconds =
            settings.value(QStringLiteral("Settings/gtk-cursor-blink-timeout")).toInt(&number);
        // A value that is not a number, or is negative, is skipped for the next file. For example,
        // 5 gives 5000 ms.
        if (number && seconds >= 0) return std::chrono::seconds(seconds);
    }
    return kDefaultBlinkTimeout;
}

// The box is the parent, so the rest is deleted along with the box.
CaretRest::CaretRest(QWidget& box) : QObject(&box) {
    timer_.setSingleShot(true);
    // The timeout is read once, here; later changes to the files are not seen.
    timer_.setInterval(desktopBlinkTimeout());
    connect(&timer_, &QTimer::timeout, this, &CaretRest::rest);
    box.installEventFilter(this);
    // A box that already has the focus gets no FocusIn, so the timer starts now.
    if (box.hasFocus()) wake();
}

CaretRest::~CaretRest() { restoreFlashTime(); }

bool CaretRest::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:  // the window's activation included
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            wake();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            timer_.stop();
            restoreFlashTime();
            break;
        default:
            break;
    }
    // Returning false lets the box still handle every event it is shown.
    return false;
}

void CaretRest::wake() {
    // Restoring before restarting makes the caret blink again at once.
    restoreFlashTime();
    timer_.start();
}

void CaretRest::rest() {
    QStyleHints& hints = *QGuiApplication::styleHints();
    if (hints.cursorFlashTime() == 0) return;  // it does not blink
    restedFlashTime_ = hints.cursorFlashTime();
    hints.setCursorFlashTime(0);
}

void CaretRest::restoreFlashTime() {
    if (!restedFlashTime_) return;
    QGuiApplication::styleHints()->setCursorFlashTime(*restedFlashTime_);
    // Clearing the saved time makes a second restore do nothing.
    restedFlashTime_.reset();
}

}  // namespace vantrigo::qt
