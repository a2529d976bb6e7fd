// The input box's caret rests once the desktop's blink timeout has passed
// without input: shown, still, and no more drawing of the box, until the next
// input starts it blinking again. The timeout comes from GTK's settings file
// in a configuration folder of the test's own, or from GTK's default where
// that folder holds none.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "qt/converter_window.h"
#include "qt/input_box.h"

using namespace vantrigo;
using namespace vantrigo::qt;

namespace {

// Counts the paint events a widget gets.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    int count() const { return count_; }
    void reset() { count_ = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) ++count_;
        return false;
    }

private:
    QWidget* widget_;
    int count_ = 0;
};

WindowServices quietServices() {
    return {[] {}, [](const QString&) { return true; }, {}, {}, [] {}, [] {}};
}

// What waking input reaches the box after its caret has rested.
enum class Waking { Key, InputMethod, MousePress, FocusBack };

}  // namespace

Q_DECLARE_METATYPE(Waking)

class CaretRestTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<ConverterWindow> window;

    InputBox* input() { return window->findChild<InputBox*>(QStringLiteral("编辑框1")); }
    static int flashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

    // The window, opened with `settings` as the user's GTK settings file
    // (none for an empty text), its box focused with "12" typed.
    void open(const QString& settings) {
        config = std::make_unique<QTemporaryDir>();
        QVERIFY(config->isValid());
        if (!settings.isEmpty()) {
            QVERIFY(QDir(config->path()).mkpath(QStringLiteral("gtk-3.0")));
            QFile file(config->filePath(QStringLiteral("gtk-3.0/settings.ini")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings.toUtf8());
        }
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        qputenv("XDG_CONFIG_DIRS", config->path().toUtf8());
        window = std::make_unique<ConverterWindow>(quietServices());
        window->showCentred();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), input());
    }

    // Whether the caret is drawn now: an upright line of ink, in the text's
    // colour, where it stands in the white box.
    bool caretShown() {
        const QImage shot = input()->grab().toImage();
        // Where an input method is told the caret is.
        const QRect caret = input()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        int inked = 0;
        for (int y = std::max(0, caret.top()); y <= caret.bottom() && y < shot.height(); ++y) {
            for (int x = caret.center().x() - 1; x <= caret.center().x() + 1; ++x) {
                if (shot.pixelColor(x, y).lightness() < 200) {
                    ++inked;
                    break;
                }
            }
        }
        return inked >= input()->fontMetrics().height() / 2;
    }

    // Waits, without input, until the caret should be at rest.
    void waitForRest(int restMs) { QTest::qWait(restMs + flashTime()); }

    // Whether the box is drawn again within two blinks, without input.
    bool blinks() {
        PaintCount paints(input());
        QTest::qWait(flashTime() * 2);
        return paints.count() >= 2;
    }

private slots:
    void cleanup() {
        window.reset();
        config.reset();
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
    }

    void restsAfterTheDesktopsTimeout_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("restMs");
        QTest::newRow("GTK's settings say 1 s") << "[Settings]\ngtk-cursor-blink-timeout=1\n"
                                                << 1000;
        QTest::newRow("GTK's settings say never blink")
            << "[Settings]\ngtk-cursor-blink-timeout=0\n"
            << 0;
        QTest::newRow("no settings: GTK's default of 10 s") << "" << 10000;
    }
    void restsAfterTheDesktopsTimeout() {
        QFETCH(QString, settings);
        QFETCH(int, restMs);
        open(settings);
        if (QTest::currentTestFailed()) return;
        const int flash = flashTime();
        QVERIFY2(flash > 0, "the platform's caret does not blink to begin with");
        if (restMs > 0) QVERIFY2(blinks(), "the focused box's caret does not blink");
        waitForRest(restMs);
        PaintCount paints(input());
        QTest::qWait(flash * 2);
        QCOMPARE(paints.count(), 0);
        QVERIFY(caretShown());
    }

    void everyInputWakesIt_data() {
        QTest::addColumn<Waking>("waking");
        QTest::newRow("a key") << Waking::Key;
        QTest::newRow("an input method's commit") << Waking::InputMethod;
        QTest::newRow("a press in the box") << Waking::MousePress;
        QTest::newRow("the focus back") << Waking::FocusBack;
    }
    void everyInputWakesIt() {
        QFETCH(Waking, waking);
        open(QStringLiteral("[Settings]\ngtk-cursor-blink-timeout=1\n"));
        if (QTest::currentTestFailed()) return;
        waitForRest(1000);
        QVERIFY(!blinks());
        switch (waking) {
            case Waking::Key:
                QTest::keyClick(input(), Qt::Key_Left);
                break;
            case Waking::InputMethod: {
                QInputMethodEvent commit;
                commit.setCommitString(QStringLiteral("3"));
                QApplication::sendEvent(input(), &commit);
                break;
            }
            case Waking::MousePress:
                QTest::mouseClick(input(), Qt::LeftButton);
                break;
            case Waking::FocusBack:
                input()->clearFocus();
                input()->setFocus(Qt::ActiveWindowFocusReason);
                break;
        }
        QVERIFY(blinks());
        // And it rests again after the same time.
        waitForRest(1000);
        QVERIFY(!blinks());
        QVERIFY(caretShown());
    }
};

QTEST_MAIN(CaretRestTest)
#include "caret_rest_test.moc"
