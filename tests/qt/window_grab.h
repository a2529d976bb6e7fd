// The program's window as the X server shows it, grabbed from outside: for
// the tests that drive the real program (program_driver.h) in a test program
// with a GUI.
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QTest>

#include "program_driver.h"
#include "window/window_description.h"

namespace vantrigo::testing {

// The window of that X id as it is shown now.
inline QImage grabWindow(const QString& window) {
    return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong(nullptr, 0)).toImage();
}

// The window is mapped before it is first drawn, and a grab in between shows
// black: it is drawn once its corner shows the background. False if it is not
// drawn in time.
inline bool waitUntilDrawn(const QString& window) {
    const QColor background(window::kBackground.red, window::kBackground.green,
                            window::kBackground.blue);
    return QTest::qWaitFor([&] { return grabWindow(window).pixelColor(2, 2) == background; },
                           kProgramPatienceMs);
}

}  // namespace vantrigo::testing
