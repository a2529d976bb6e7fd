// The main window on the offscreen platform, with recorders in place of the
// sound, the clipboard and the notices.
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "qt/converter_window.h"
#include "qt/input_box.h"

using namespace vantrigo;
using namespace vantrigo::qt;

namespace {

// The services as recorders. Their clipboard holds what the copy put there
// until takeClipboard plays another program taking it.
struct Recorder {
    int clicks = 0;
    int copies = 0;
    QString lastCopied;
    int instructions = 0;
    int abouts = 0;
    std::optional<QString> clipboard;
    std::function<void()> taken;

    WindowServices services() {
        return {[this] { ++clicks; },
                [this](const QString& text) {
                    ++copies;
                    lastCopied = text;
                    clipboard = text;
                    return true;
                },
                [this](const QString& text) { return clipboard == text; },
                [this](QObject&, std::function<void()> tell) { taken = std::move(tell); },
                [this] { ++instructions; },
                [this] { ++abouts; }};
    }

    void takeClipboard() {
        clipboard.reset();
        if (taken) taken();
    }
};

QString buttonName(ConversionMode mode) {
    return QString::fromUtf8(modeInfo(mode).buttonName.data());
}

// Counts the mouse presses that reach the window itself: the window answers
// a press on its background by asking the window manager to move it.
class PressesOnWindow final : public QObject {
public:
    explicit PressesOnWindow(QWidget* window) : window_(window) {
        window->installEventFilter(this);
    }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::MouseButtonPress) ++count_;
        return false;
    }

private:
    QWidget* window_;
    int count_ = 0;
};

// A key as the keyboard delivers it: press and release, with the text the
// platform attaches to it.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// "宋体" as the faces that stand for it on a Debian desktop.
const QStringList kSongTi = {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                             QStringLiteral("Noto Serif CJK SC"), QStringLiteral("serif")};

// The option buttons and the check box, each pressed anywhere in its box.
const QStringList kPressableBoxes = {
    QStringLiteral("选择框1"), QStringLiteral("单选框1"),  QStringLiteral("单选框2"),
    QStringLiteral("单选框3"), QStringLiteral("单选框4"),  QStringLiteral("单选框5"),
    QStringLiteral("单选框6"), QStringLiteral("单选框7"),  QStringLiteral("单选框8"),
    QStringLiteral("单选框9"), QStringLiteral("单选框10"), QStringLiteral("单选框11"),
    QStringLiteral("单选框12")};

}  // namespace

// One event of an input method: its composition (preedit) and what it
// commits in place of the characters from replacementStart (counted from
// the caret) on.
struct ImEvent {
    QString preedit;
    QString commit;
    int replacementStart = 0;
    int replacementLength = 0;
};
using ImEvents = QList<ImEvent>;

Q_DECLARE_METATYPE(ConversionMode)
Q_DECLARE_METATYPE(ImEvents)

class ConverterWindowTest : public QObject {
    Q_OBJECT

private:
    Recorder recorder;
    std::unique_ptr<ConverterWindow> window;

    InputBox* input() { return window->findChild<InputBox*>(QStringLiteral("编辑框1")); }
    QLabel* result() { return window->findChild<QLabel*>(QStringLiteral("标签1")); }
    QCheckBox* autoCopy() { return window->findChild<QCheckBox*>(QStringLiteral("选择框1")); }
    QPushButton* aboutButton() { return window->findChild<QPushButton*>(QStringLiteral("按钮2")); }
    QPushButton* instructionsButton() {
        return window->findChild<QPushButton*>(QStringLiteral("按钮1"));
    }
    QRadioButton* modeButton(ConversionMode mode) {
        return window->findChild<QRadioButton*>(buttonName(mode));
    }
    void chooseMode(ConversionMode mode) { QTest::mouseClick(modeButton(mode), Qt::LeftButton); }
    QTimer* tickTimer() { return window->findChild<QTimer*>(); }
    // The text as another program's edit of the box would leave it: one
    // change, unlimited.
    void enterInput(const QString& text) {
        window->replaceInputText(text.toStdString());
        input()->textEdited(input()->text());  // the box's own signal of an edit
    }
    // Waits until the ticks have looked at the last change (the timers run for
    // real): nothing is left for the timer to do.
    void waitForTick() { QTRY_VERIFY_WITH_TIMEOUT(!tickTimer()->isActive(), 5000); }

    // Opens the input box's context menu, as the Menu key does, runs `act`
    // on it from inside its own loop and closes it if it is still open.
    void openContextMenu(const std::function<void(QMenu&)>& act) {
        bool opened = false;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            opened = true;
            act(*menu);
            if (menu->isVisible()) menu->close();
        });
        const QPoint at = input()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, input()->mapToGlobal(at));
        QApplication::sendEvent(input(), &event);
        QVERIFY(opened);
    }

private slots:
    void init() {
        recorder = {};
        window = std::make_unique<ConverterWindow>(recorder.services());
        window->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void startState() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrigo－BY：Tolvasen"));
        QCOMPARE(window->size(), QSize(343, 369));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(window->palette().color(QPalette::Window), QColor(242, 234, 219));
        QVERIFY(!window->windowIcon().isNull());

        for (const auto& mode : kConversionModes) {
            QCOMPARE(modeButton(mode.mode)->isChecked(), mode.mode == ConversionMode::HexToDec);
            QCOMPARE(modeButton(mode.mode)->text(), QString::fromUtf8(mode.caption.data()));
        }
        QVERIFY(!autoCopy()->isChecked());
        QCOMPARE(input()->text(), QString());
        QCOMPARE(result()->text(), QString());
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QCOMPARE(recorder.clicks, 0);

        // Built and shown without the event loop running in between: no guard
        // tick can have come, so the box has no limit of its own yet.
        Recorder freshRecorder;
        ConverterWindow fresh(freshRecorder.services());
        fresh.showCentred();
        QCOMPARE(fresh.findChild<InputBox*>(QStringLiteral("编辑框1"))->lengthLimit(),
                 InputBox::kDefaultLengthLimit);
        QCOMPARE(freshRecorder.clicks, 0);
    }

    // The copy and guard ticks share one single-shot timer, armed only while
    // a tick can change something (the session's tests hold the instants):
    // here, the first guard tick sets the limit and the timer rests.
    void oneTimerRestsWhenNothingIsDue() {
        Recorder freshRecorder;
        ConverterWindow fresh(freshRecorder.services());
        const QList<QTimer*> timers = fresh.findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(timers.size(), 1);
        QTimer* timer = timers[0];
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QVERIFY(timer->isActive());
        QVERIFY(timer->remainingTime() <= 100);
        auto* box = fresh.findChild<InputBox*>(QStringLiteral("编辑框1"));
        QTRY_COMPARE_WITH_TIMEOUT(box->lengthLimit(), 8, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
        QCOMPARE(freshRecorder.copies, 0);  // the box is not ticked
    }

    // The box's tick, the result and another program's copy reach the
    // clipboard through the services.
    void copiesThroughTheServices() {
        QTest::keyClicks(input(), QStringLiteral("FF"));
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.clipboard, std::optional(QStringLiteral("255")), 5000);
        waitForTick();
        QCOMPARE(recorder.copies, 1);
        recorder.takeClipboard();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.clipboard, std::optional(QStringLiteral("255")), 5000);
        QCOMPARE(recorder.copies, 2);
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        recorder.takeClipboard();  // while unticked: it stays
        QVERIFY(!tickTimer()->isActive());
        QVERIFY(!recorder.clipboard);
    }

    // Every shown control as the window is described, written out here rather
    // than read from the description the window is built from, in the order
    // of creation. Colours: an invalid colour is the platform's own, a
    // transparent one means only the text is drawn, over the window.
    void controlsAsDescribed_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<int>("songTiPixels");  // 0: the default GUI font
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("state");
        const QColor platform;
        const QColor white(255, 255, 255);
        const QColor overWindow(Qt::transparent);
        const QColor mode(192, 96, 0);
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
        // clang-format off
        QTest::newRow("选择框1")   << 0  << "QCheckBox"    << QRect(32, 173, 184, 24) << "自动复制转换结果到剪辑版" << QColor(0, 136, 255) << white << 0 << left << "not ticked";
        QTest::newRow("单选框10")  << 1  << "QRadioButton" << QRect(32, 132, 72, 24)  << "二转十六" << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框11")  << 2  << "QRadioButton" << QRect(135, 132, 72, 24) << "二转十"   << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框12")  << 3  << "QRadioButton" << QRect(236, 132, 72, 24) << "二转八"   << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框7")   << 4  << "QRadioButton" << QRect(32, 92, 72, 24)   << "八转十六" << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框8")   << 5  << "QRadioButton" << QRect(135, 92, 72, 24)  << "八转十"   << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框9")   << 6  << "QRadioButton" << QRect(236, 92, 72, 24)  << "八转二"   << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框4")   << 7  << "QRadioButton" << QRect(32, 54, 72, 24)   << "十转十六" << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框5")   << 8  << "QRadioButton" << QRect(135, 54, 72, 24)  << "十转八"   << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框6")   << 9  << "QRadioButton" << QRect(236, 54, 72, 24)  << "十转二"   << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框3")   << 10 << "QRadioButton" << QRect(236, 16, 72, 24)  << "十六转二" << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框2")   << 11 << "QRadioButton" << QRect(135, 16, 72, 24)  << "十六转八" << mode << white << 0 << left << "not checked";
        QTest::newRow("单选框1")   << 12 << "QRadioButton" << QRect(32, 16, 72, 24)   << "十六转十" << mode << white << 0 << left << "checked";
        QTest::newRow("按钮2")     << 13 << "QPushButton"  << QRect(199, 320, 81, 24) << "关于" << platform << platform << 12 << centre << "default";
        QTest::newRow("按钮1")     << 14 << "QPushButton"  << QRect(55, 320, 81, 24)  << "说明" << platform << platform << 12 << centre << "default";
        QTest::newRow("标签1")     << 15 << "QLabel"       << QRect(35, 276, 272, 24) << ""     << QColor(0, 128, 0) << white << 14 << centre << "empty";
        QTest::newRow("透明标签1") << 16 << "QLabel"       << QRect(163, 246, 16, 22) << "转"   << QColor(0, 0, 0) << overWindow << 12 << left << "shown";
        QTest::newRow("编辑框1")   << 17 << "QLineEdit"    << QRect(35, 215, 272, 24) << ""     << QColor(255, 0, 0) << white << 14 << centre << "empty";
        // clang-format on
    }
    void controlsAsDescribed() {
        QFETCH(int, order);
        QFETCH(QString, kind);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(QColor, textColour);
        QFETCH(QColor, background);
        QFETCH(int, songTiPixels);
        QFETCH(int, alignment);
        QFETCH(QString, state);
        const QString name = QString::fromUtf8(QTest::currentDataTag());

        QList<QWidget*> created;
        for (QObject* child : window->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child)) created << widget;
        }
        QCOMPARE(created.size(), 18);  // twenty controls, two of them timers
        QWidget* control = created.at(order);
        QCOMPARE(control->objectName(), name);
        QVERIFY(control->inherits(kind.toLatin1().constData()));
        QCOMPARE(control->geometry(), place);
        QVERIFY(control->isVisible());
        QVERIFY(control->isEnabled());

        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* label = qobject_cast<QLabel*>(control);
        auto* edit = qobject_cast<QLineEdit*>(control);
        QCOMPARE(button ? button->text() : label ? label->text() : edit->text(), text);

        const QPalette& colours = control->palette();
        const QPalette platformColours = QApplication::palette(control);
        if (textColour.isValid()) {
            QCOMPARE(colours.color(control->foregroundRole()), textColour);
        } else {
            QCOMPARE(colours.color(QPalette::ButtonText),
                     platformColours.color(QPalette::ButtonText));
        }
        if (background == QColor(Qt::transparent)) {
            QVERIFY(!control->autoFillBackground());
            QVERIFY(control->testAttribute(Qt::WA_TransparentForMouseEvents));
        } else if (background.isValid()) {
            QVERIFY(control->autoFillBackground());
            QCOMPARE(colours.color(control->backgroundRole()), background);
        } else {
            QVERIFY(!control->autoFillBackground());
            QCOMPARE(colours.color(QPalette::Button), platformColours.color(QPalette::Button));
        }

        const QFont font = control->font();
        if (songTiPixels == 0) {
            QVERIFY(!control->testAttribute(Qt::WA_SetFont));
            QCOMPARE(font, QApplication::font(control));
        } else {
            QCOMPARE(font.families(), kSongTi);
            QCOMPARE(font.pixelSize(), songTiPixels);
            QCOMPARE(font.weight(), QFont::Normal);
            QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        }

        // Buttons place their captions themselves: option buttons and check
        // boxes to the left, push buttons in the middle.
        if (label) QCOMPARE(int(label->alignment()), alignment);
        if (edit) QCOMPARE(int(edit->alignment()), alignment);
        if (label) QCOMPARE(label->wordWrap(), false);

        if (state == QLatin1String("checked") || state == QLatin1String("not checked") ||
            state == QLatin1String("not ticked")) {
            QVERIFY(button->isCheckable());
            QCOMPARE(button->isChecked(), state == QLatin1String("checked"));
        } else if (state == QLatin1String("default")) {
            auto* push = qobject_cast<QPushButton*>(control);
            QVERIFY(push->isDefault());
            QCOMPARE(push->cursor().shape(), Qt::PointingHandCursor);
        } else if (state == QLatin1String("empty")) {
            QVERIFY(text.isEmpty());
        } else {
            QCOMPARE(state, QStringLiteral("shown"));
        }
        QVERIFY(control->focusPolicy() == Qt::ClickFocus || control->focusPolicy() == Qt::NoFocus);
    }

    // A press anywhere in the box of an option button or of the check box is
    // the control's: it checks or ticks it, and never reaches the window,
    // which would start moving itself and swallow the user's next click.
    void pressesNearTheCornersHitTheControl_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("corner");
        const char* const corners[] = {"top left", "top right", "bottom left", "bottom right"};
        for (const QString& name : kPressableBoxes) {
            for (int corner = 0; corner < 4; ++corner) {
                QTest::addRow("%s %s", qPrintable(name), corners[corner]) << name << corner;
            }
        }
    }
    void pressesNearTheCornersHitTheControl() {
        QFETCH(QString, name);
        QFETCH(int, corner);
        auto* control = window->findChild<QAbstractButton*>(name);
        QVERIFY(control != nullptr);
        const QRect box = control->rect();
        const QPoint inside[] = {box.topLeft() + QPoint(1, 1), box.topRight() + QPoint(-1, 1),
                                 box.bottomLeft() + QPoint(1, -1),
                                 box.bottomRight() + QPoint(-1, -1)};
        QTest::keyClicks(input(), QStringLiteral("1"));
        const bool wasChecked = control->isChecked();
        const int clicks = recorder.clicks;
        const PressesOnWindow presses(window.get());

        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, inside[corner]);
        QCOMPARE(presses.count(), 0);
        QCOMPARE(QApplication::focusWidget(), control);
        if (qobject_cast<QRadioButton*>(control)) {
            QVERIFY(control->isChecked());
            QCOMPARE(input()->text(), QString());  // a mode click empties the input
            QCOMPARE(recorder.clicks - clicks, 1);
        } else {
            QCOMPARE(control->isChecked(), !wasChecked);
            QCOMPARE(input()->text(), QStringLiteral("1"));
            QCOMPARE(recorder.clicks, clicks);
        }
    }

    void typing_data() {
        QTest::addColumn<ConversionMode>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("changes");
        // clang-format off
        QTest::newRow("F under HexToDec") << ConversionMode::HexToDec << "F" << "15" << 1;
        QTest::newRow("FF under HexToDec") << ConversionMode::HexToDec << "FF" << "255" << 2;
        QTest::newRow("ff under HexToDec") << ConversionMode::HexToDec << "ff" << "255" << 2;
        QTest::newRow("255 under DecToHex") << ConversionMode::DecToHex << "255" << "FF" << 3;
        QTest::newRow("255 under DecToOct") << ConversionMode::DecToOct << "255" << "377" << 3;
        QTest::newRow("255 under DecToBin") << ConversionMode::DecToBin << "255" << "11111111" << 3;
        QTest::newRow("17 under OctToDec") << ConversionMode::OctToDec << "17" << "15" << 2;
        QTest::newRow("101 under BinToHex") << ConversionMode::BinToHex << "101" << "5" << 3;
        QTest::newRow("letters refused under DecToHex")
            << ConversionMode::DecToHex << "1a2G -.3" << "7B" << 3;
        QTest::newRow("8 and 9 refused under OctToHex")
            << ConversionMode::OctToHex << "1897" << "F" << 2;
        QTest::newRow("2 refused under BinToDec") << ConversionMode::BinToDec << "121" << "3" << 2;
        QTest::newRow("space refused under HexToDec") << ConversionMode::HexToDec << " " << "" << 0;
        // clang-format on
    }
    void typing() {
        QFETCH(ConversionMode, mode);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, changes);
        if (mode != ConversionMode::HexToDec) chooseMode(mode);
        const int clicksBefore = recorder.clicks;
        QTest::keyClicks(input(), keys);
        QCOMPARE(result()->text(), shown);
        QCOMPARE(recorder.clicks - clicksBefore, changes);
    }

    void controlCharactersAreRefused_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::newRow("Alt+9") << int(Qt::Key_9) << int(Qt::AltModifier);
        QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier);
        QTest::newRow("Ctrl+Alt+9") << int(Qt::Key_9) << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Ctrl+Alt+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    }
    void controlCharactersAreRefused() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QGuiApplication::clipboard()->setText(QStringLiteral("99"));
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), QStringLiteral("12"));
        input()->selectAll();
        const int clicks = recorder.clicks;
        QTest::keyClick(input(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(input()->text(), QStringLiteral("12"));
        QCOMPARE(input()->selectedText(), QStringLiteral("12"));  // Ctrl+X cut nothing
        QCOMPARE(recorder.clicks, clicks);
        QCOMPARE(QApplication::focusWidget(), input());
    }

    // Under OctToDec with "7" in the box: a key whose character does not pass
    // the filter changes nothing, whatever modifiers and text it comes with;
    // Alt types nothing at all; code 8 deletes, from Backspace or Ctrl+H.
    void keysReachTheBoxOnlyThroughTheFilter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("changes");
        const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        // clang-format off
        QTest::newRow("Alt+9")      << int(Qt::Key_9) << int(Qt::AltModifier) << "9" << "7" << 0;
        QTest::newRow("Ctrl+Alt+9") << int(Qt::Key_9) << ctrlAlt << "9" << "7" << 0;
        QTest::newRow("Alt+7")      << int(Qt::Key_7) << int(Qt::AltModifier) << "7" << "7" << 0;
        QTest::newRow("Ctrl+Alt+7") << int(Qt::Key_7) << ctrlAlt << "7" << "7" << 0;
        QTest::newRow("Alt+Shift+8") << int(Qt::Key_Asterisk) << int(Qt::AltModifier | Qt::ShiftModifier) << "*" << "7" << 0;
        QTest::newRow("AltGr 9, no Alt") << int(Qt::Key_9) << int(Qt::GroupSwitchModifier) << "9" << "7" << 0;
        QTest::newRow("AltGr 7, no Alt") << int(Qt::Key_7) << int(Qt::GroupSwitchModifier) << "7" << "77" << 1;
        QTest::newRow("AltGr superscript 2") << int(Qt::Key_twosuperior) << 0 << "²" << "7" << 0;
        QTest::newRow("dead key and e") << int(Qt::Key_E) << 0 << "é" << "7" << 0;
        QTest::newRow("Ctrl+H")     << int(Qt::Key_H) << int(Qt::ControlModifier) << "\x08" << "" << 1;
        QTest::newRow("Backspace")  << int(Qt::Key_Backspace) << 0 << "\x08" << "" << 1;
        QTest::newRow("Delete with its X11 text") << int(Qt::Key_Delete) << 0 << "\x7f" << "7" << 0;
        // clang-format on
    }
    void keysReachTheBoxOnlyThroughTheFilter() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, entered);
        QFETCH(int, changes);
        chooseMode(ConversionMode::OctToDec);
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), QStringLiteral("7"));
        const int clicks = recorder.clicks;
        pressKey(input(), key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(input()->text(), entered);
        QCOMPARE(result()->text(), QString::number(entered.toInt(nullptr, 8)));
        QCOMPARE(recorder.clicks - clicks, changes);
        QCOMPARE(QApplication::focusWidget(), input());
    }

    // What an input method sends goes through the filter as typed characters
    // do: a commit with a character the filter refuses leaves that character
    // out, one with no character left changes nothing at all, its replacement
    // range included; a composition on its way changes no text, not even a
    // selection it stands over; a deletion the input method asks for (an
    // empty commit with a replacement range, IBus's and Fcitx's
    // delete-surrounding-text) is a Backspace's deletion. Each change is one
    // change event; the length limit counts what the commit replaces as free.
    void inputMethodEventsGoThroughTheFilter_data() {
        QTest::addColumn<ConversionMode>("mode");
        QTest::addColumn<QString>("before");    // the box's text, the caret at its end
        QTest::addColumn<QString>("selected");  // the end of it that is selected
        QTest::addColumn<ImEvents>("events");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<int>("changes");
        const auto commit = [](const QString& text, int from = 0, int length = 0) {
            return ImEvent{QString(), text, from, length};
        };
        const auto compose = [](const QString& preedit) {
            return ImEvent{preedit, QString(), 0, 0};
        };
        const ConversionMode dec = ConversionMode::DecToHex;
        // clang-format off
        QTest::newRow("ASCII digits")       << dec << "" << "" << ImEvents{commit("12")} << "12" << "" << 1;
        QTest::newRow("full-width digit")   << dec << "" << "" << ImEvents{commit("１")} << "" << "" << 0;
        QTest::newRow("hanzi")              << dec << "" << "" << ImEvents{commit("十")} << "" << "" << 0;
        QTest::newRow("mixed")              << dec << "" << "" << ImEvents{commit("1２3")} << "13" << "" << 1;
        QTest::newRow("composed e acute")   << dec << "" << "" << ImEvents{commit("é")} << "" << "" << 0;
        QTest::newRow("hex letters under HexToDec")
            << ConversionMode::HexToDec << "" << "" << ImEvents{commit("fF")} << "fF" << "" << 1;
        QTest::newRow("refused commit replacing a character")
            << dec << "12" << "" << ImEvents{commit("２", -1, 1)} << "12" << "" << 0;
        QTest::newRow("refused commit over a selection")
            << dec << "12" << "2" << ImEvents{commit("２")} << "12" << "2" << 0;
        QTest::newRow("admitted commit replacing a character")
            << dec << "12" << "" << ImEvents{commit("3", -1, 1)} << "13" << "" << 1;
        QTest::newRow("deletion of the character before the caret")
            << dec << "123" << "" << ImEvents{commit("", -1, 1)} << "12" << "" << 1;
        QTest::newRow("deletion amid the text")
            << dec << "123" << "" << ImEvents{commit("", -2, 1)} << "13" << "" << 1;
        QTest::newRow("deletion of two")
            << dec << "123" << "" << ImEvents{commit("", -2, 2)} << "1" << "" << 1;
        QTest::newRow("an empty event") << dec << "12" << "" << ImEvents{commit("")} << "12" << "" << 0;
        QTest::newRow("a composition alone")
            << dec << "12" << "" << ImEvents{compose("shi"), compose("shis")} << "12" << "" << 0;
        QTest::newRow("a composition over a selection, then a refused commit")
            << dec << "12" << "12" << ImEvents{compose("s"), compose("shi"), commit("十")} << "12" << "12" << 0;
        QTest::newRow("a composition over a selection, cancelled")
            << dec << "12" << "2" << ImEvents{compose("s"), compose("")} << "12" << "2" << 0;
        QTest::newRow("a composition over a selection, then an admitted commit")
            << dec << "123" << "23" << ImEvents{compose("4"), commit("4")} << "14" << "" << 1;
        QTest::newRow("at the limit, a commit replacing a character")
            << dec << "1234567890" << "" << ImEvents{commit("5", -1, 1)} << "1234567895" << "" << 1;
        QTest::newRow("at the limit, a commit over a selection")
            << dec << "1234567890" << "90" << ImEvents{commit("56")} << "1234567856" << "" << 1;
        QTest::newRow("a commit cut to the limit")
            << dec << "12345678" << "" << ImEvents{commit("123")} << "1234567812" << "" << 1;
        QTest::newRow("at the limit, a commit that does not fit")
            << dec << "1234567890" << "" << ImEvents{commit("1")} << "1234567890" << "" << 0;
        // clang-format on
    }
    void inputMethodEventsGoThroughTheFilter() {
        QFETCH(ConversionMode, mode);
        QFETCH(QString, before);
        QFETCH(QString, selected);
        QFETCH(ImEvents, events);
        QFETCH(QString, after);
        QFETCH(QString, selectedAfter);
        QFETCH(int, changes);
        if (mode != ConversionMode::HexToDec) chooseMode(mode);
        window->setInputLengthLimit(10);  // as a guard tick sets it for decimal input
        QTest::mouseClick(input(), Qt::LeftButton);
        enterInput(before);
        input()->setSelection(int(before.size()), -int(selected.size()));
        const QString result = this->result()->text();
        const int clicks = recorder.clicks;
        for (const ImEvent& each : events) {
            QInputMethodEvent event(each.preedit, {});
            event.setCommitString(each.commit, each.replacementStart, each.replacementLength);
            QApplication::sendEvent(input(), &event);
        }
        QCOMPARE(input()->text(), after);
        QCOMPARE(input()->selectedText(), selectedAfter);
        QCOMPARE(recorder.clicks - clicks, changes);
        if (changes == 0) {
            QCOMPARE(this->result()->text(), result);
            // The selection was made backwards: the caret stays at its start.
            QCOMPARE(input()->cursorPosition(), int(before.size() - selected.size()));
        }
    }

    // A composition over a selection that ends in a refused commit leaves
    // the selection as the keys made it, its caret at the same end: Shift
    // with an arrow then shrinks it from there, as before the composition.
    void refusedCommitKeepsTheSelectionsEnds_data() {
        QTest::addColumn<int>("from");    // the key that places the caret
        QTest::addColumn<int>("select");  // the key that selects, with Shift
        QTest::addColumn<int>("caret");   // where the caret is after both
        QTest::addColumn<int>("shrink");  // the arrow that shrinks the selection, with Shift
        QTest::addColumn<QString>("shrunk");
        QTest::newRow("End, Shift+Home")
            << int(Qt::Key_End) << int(Qt::Key_Home) << 0 << int(Qt::Key_Right) << "23";
        QTest::newRow("Home, Shift+End")
            << int(Qt::Key_Home) << int(Qt::Key_End) << 3 << int(Qt::Key_Left) << "12";
    }
    void refusedCommitKeepsTheSelectionsEnds() {
        QFETCH(int, from);
        QFETCH(int, select);
        QFETCH(int, caret);
        QFETCH(int, shrink);
        QFETCH(QString, shrunk);
        chooseMode(ConversionMode::DecToHex);
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), QStringLiteral("123"));
        QTest::keyClick(input(), Qt::Key(from));
        QTest::keyClick(input(), Qt::Key(select), Qt::ShiftModifier);
        QCOMPARE(input()->cursorPosition(), caret);
        // "ni", then Space: pinyin commits a hanzi, which decimal input refuses.
        for (const QString& preedit : {QStringLiteral("n"), QStringLiteral("ni")}) {
            QInputMethodEvent composing(preedit, {});
            QApplication::sendEvent(input(), &composing);
        }
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("你"));
        QApplication::sendEvent(input(), &commit);
        QCOMPARE(input()->text(), QStringLiteral("123"));
        QCOMPARE(input()->selectedText(), QStringLiteral("123"));
        QCOMPARE(input()->cursorPosition(), caret);
        QTest::keyClick(input(), Qt::Key(shrink), Qt::ShiftModifier);
        QCOMPARE(input()->selectedText(), shrunk);
    }

    // Pasted text skips the filter and reaches the readers as GBK bytes.
    void pasteBypassesTheFilter_data() {
        QTest::addColumn<ConversionMode>("mode");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("full-width 12") << ConversionMode::DecToHex << "１２" << "C";
        QTest::newRow("full-width minus 5") << ConversionMode::DecToHex << "－５" << "FFFFFFFB";
        QTest::newRow("no GBK form reads as ?") << ConversionMode::DecToHex << "😀7" << "0";
        QTest::newRow("prefixed hex") << ConversionMode::HexToDec << "0x1F" << "31";
        QTest::newRow("first line only") << ConversionMode::DecToHex << "12\n34" << "C";
        // clang-format on
    }
    void pasteBypassesTheFilter() {
        QFETCH(ConversionMode, mode);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        if (mode != ConversionMode::HexToDec) chooseMode(mode);
        QGuiApplication::clipboard()->setText(pasted);
        const int clicks = recorder.clicks;
        QTest::keyClick(input(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(result()->text(), shown);
        QCOMPARE(recorder.clicks - clicks, 1);
    }

    // Every way of pasting skips the filter and takes only what the length
    // limit leaves room for, in one change. The limit counts as the converter
    // counts a text, in GBK bytes: a full-width digit takes two, a character
    // GBK has not (read as '?') one; a character that would not fit whole is
    // left out.
    void pastesSkipTheFilterWithinTheLimit_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const char* const ways[] = {"Shift+Insert", "context menu", "Shift+F10", "middle click"};
        for (const char* how : ways) {
            // clang-format off
            QTest::addRow("%s, ASCII", how) << how << "12345" << "ab6789012" << "12345ab678";
            QTest::addRow("%s, full-width digits", how) << how << "" << "１２３４５６" << "１２３４５";
            QTest::addRow("%s, full-width digits after one", how) << how << "1" << "１２３４５" << "1１２３４";
            QTest::addRow("%s, no GBK form", how) << how << "" << "😀😀😀😀😀😀😀😀😀😀😀" << "😀😀😀😀😀😀😀😀😀😀";
            // clang-format on
        }
    }
    void pastesSkipTheFilterWithinTheLimit() {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (how == QLatin1String("middle click") && !clipboard->supportsSelection()) {
            QSKIP("this platform has no selection to paste from");
        }
        chooseMode(ConversionMode::DecToHex);
        window->setInputLengthLimit(10);  // as a guard tick sets it for decimal input
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), typed);
        const int clicks = recorder.clicks;

        if (how == QLatin1String("Shift+Insert")) {
            clipboard->setText(pasted);
            QTest::keyClick(input(), Qt::Key_Insert, Qt::ShiftModifier);
        } else if (how == QLatin1String("context menu") || how == QLatin1String("Shift+F10")) {
            clipboard->setText(pasted);
            bool chosen = false;
            // The menu runs its own loop; the choice is made from inside it.
            QTimer::singleShot(0, this, [&chosen] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr) return;

                // The entry the user reads as Paste.
                QAction* paste = nullptr;
                for (QAction* action : menu->actions()) {
                    if (action->text().section(QLatin1Char('\t'), 0, 0) ==
                        QLineEdit::tr("&Paste")) {
                        paste = action;
                    }
                }
                if (paste != nullptr && paste->isEnabled()) {
                    menu->setActiveAction(paste);
                    QTest::keyClick(menu, Qt::Key_Return);
                    chosen = true;
                }
                if (menu->isVisible()) menu->close();
            });
            if (how == QLatin1String("Shift+F10")) {
                QTest::keyClick(input(), Qt::Key_F10, Qt::ShiftModifier);
            } else {
                const QPoint at = input()->rect().center();
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, input()->mapToGlobal(at));
                QApplication::sendEvent(input(), &event);
            }
            QVERIFY(chosen);
        } else {
            clipboard->setText(pasted, QClipboard::Selection);
            // At the right end of the box: after the text.
            const QPoint end(input()->width() - 4, input()->height() / 2);
            QTest::mouseClick(input(), Qt::MiddleButton, Qt::NoModifier, end);
        }
        QCOMPARE(input()->text(), kept);
        QCOMPARE(recorder.clicks - clicks, 1);
    }

    // One change event per change, whatever made it.
    void everyEditIsOneChange() {
        chooseMode(ConversionMode::DecToHex);
        QTest::mouseClick(input(), Qt::LeftButton);
        int clicks = recorder.clicks;
        QTest::keyClicks(input(), QStringLiteral("1234"));
        QCOMPARE(recorder.clicks - clicks, 4);

        clicks = recorder.clicks;
        QTest::keyClick(input(), Qt::Key_Home);
        QTest::keyClick(input(), Qt::Key_Delete);
        QCOMPARE(input()->text(), QStringLiteral("234"));
        QTest::keyClick(input(), Qt::Key_End);
        QTest::keyClick(input(), Qt::Key_Backspace);
        QCOMPARE(input()->text(), QStringLiteral("23"));
        QTest::keyClick(input(), Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(input(), Qt::Key_Delete, Qt::ShiftModifier);  // cut
        QCOMPARE(input()->text(), QString());
        QCOMPARE(result()->text(), QStringLiteral("0"));
        QCOMPARE(recorder.clicks - clicks, 3);

        clicks = recorder.clicks;
        QTest::keyClick(input(), Qt::Key_Backspace);  // nothing left to delete
        QCOMPARE(recorder.clicks, clicks);
    }

    void modeClickEmptiesEverything() {
        QTest::keyClicks(input(), QStringLiteral("FF"));
        QCOMPARE(result()->text(), QStringLiteral("255"));
        for (ConversionMode mode : {ConversionMode::DecToHex, ConversionMode::DecToHex}) {
            const int clicks = recorder.clicks;
            chooseMode(mode);  // a second time on the checked button as well
            QVERIFY(modeButton(mode)->isChecked());
            QCOMPARE(input()->text(), QString());
            QCOMPARE(result()->text(), QString());
            QCOMPARE(recorder.clicks - clicks, 1);
            QTest::keyClicks(input(), QStringLiteral("7"));
        }
    }

    void guardTickReplacesAndLimits() {
        QGuiApplication::clipboard()->setText(QStringLiteral("FFFFFFFF"));
        QTest::keyClick(input(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(result()->text(), QStringLiteral("-1"));
        const int clicks = recorder.clicks;
        QTRY_COMPARE_WITH_TIMEOUT(input()->text(), QStringLiteral("7FFFFFFF"), 5000);
        QCOMPARE(result()->text(), QStringLiteral("2147483647"));
        QCOMPARE(recorder.clicks - clicks, 1);
        QCOMPARE(input()->lengthLimit(), 8);
        waitForTick();
        QCOMPARE(recorder.clicks - clicks, 1);  // the replacement stands
    }

    void lengthLimitHoldsForTypingAndPasting() {
        chooseMode(ConversionMode::DecToHex);
        waitForTick();
        QCOMPARE(input()->lengthLimit(), 10);
        QTest::keyClicks(input(), QStringLiteral("123456789012"));
        QCOMPARE(input()->text(), QStringLiteral("1234567890"));

        input()->clear();
        QTest::keyClicks(input(), QStringLiteral("12345"));
        QGuiApplication::clipboard()->setText(QStringLiteral("67890123"));
        QTest::keyClick(input(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(input()->text(), QStringLiteral("1234567890"));  // the paste cut to fit

        // The program's own text is never limited, and a longer text stays:
        // typing finds no room even after one Backspace.
        window->replaceInputText("000000000012");
        QCOMPARE(input()->text(), QStringLiteral("000000000012"));
        QTest::keyClick(input(), Qt::Key_End);
        QTest::keyClick(input(), Qt::Key_Backspace);
        QTest::keyClicks(input(), QStringLiteral("5"));
        QCOMPARE(input()->text(), QStringLiteral("00000000001"));

        // The limit counts GBK bytes: four full-width digits leave room for
        // two typed ones.
        window->replaceInputText("");
        QGuiApplication::clipboard()->setText(QStringLiteral("１２３４"));
        QTest::keyClick(input(), Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClicks(input(), QStringLiteral("567"));
        QCOMPARE(input()->text(), QStringLiteral("１２３４56"));
    }

    // What assistive technology writes into the box (on-screen keyboards,
    // Accerciser, automation tools, through the editable-text interface or
    // by setting the value) is a paste: unfiltered, within the length limit
    // in whole characters, the first line only, one change event with its
    // click and result. Under DecToHex, with the decimal limit of 10.
    void assistiveWritesArePastes_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("write");  // insert, delete, replace or value
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("changes");
        // clang-format off
        QTest::newRow("value 77 in place of 5")   << "5" << "value" << 0 << 0 << "77" << "77" << "4D" << 1;
        QTest::newRow("value emptied")            << "5" << "value" << 0 << 0 << "" << "" << "0" << 1;
        QTest::newRow("value beyond the limit")   << "5" << "value" << 0 << 0 << "12345678901" << "1234567890" << "499602D2" << 1;
        QTest::newRow("value of full-width digits") << "" << "value" << 0 << 0 << "１２３４５６" << "１２３４５" << "3039" << 1;
        QTest::newRow("value of two lines")       << "5" << "value" << 0 << 0 << "12\n34" << "12" << "C" << 1;
        QTest::newRow("value with letters")       << "5" << "value" << 0 << 0 << "1a" << "1a" << "1" << 1;
        QTest::newRow("insert within the limit")  << "12345" << "insert" << 5 << 5 << "67890123" << "1234567890" << "499602D2" << 1;
        QTest::newRow("insert amid the text")     << "15" << "insert" << 1 << 1 << "234" << "12345" << "3039" << 1;
        QTest::newRow("insert of a character that does not fit") << "123456789" << "insert" << 9 << 9 << "１" << "123456789" << "75BCD15" << 0;
        QTest::newRow("insert beyond the text")   << "12" << "insert" << 3 << 3 << "3" << "12" << "C" << 0;
        QTest::newRow("delete")                   << "12345" << "delete" << 1 << 3 << "" << "145" << "91" << 1;
        QTest::newRow("delete nothing")           << "12345" << "delete" << 2 << 2 << "" << "12345" << "3039" << 0;
        QTest::newRow("replace")                  << "12345" << "replace" << 0 << 2 << "9" << "9345" << "2481" << 1;
        QTest::newRow("replace by nothing")       << "12345" << "replace" << 3 << 5 << "" << "123" << "7B" << 1;
        QTest::newRow("replace within the limit") << "1234567890" << "replace" << 9 << 10 << "12" << "1234567891" << "499602D3" << 1;
        // clang-format on
    }
    void assistiveWritesArePastes() {
        QFETCH(QString, before);
        QFETCH(QString, write);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        QFETCH(int, changes);
        chooseMode(ConversionMode::DecToHex);
        window->setInputLengthLimit(10);
        enterInput(before);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(input());
        QVERIFY(box != nullptr);
        QAccessibleEditableTextInterface* editable = box->editableTextInterface();
        QVERIFY(editable != nullptr);
        const int clicks = recorder.clicks;
        if (write == QLatin1String("value")) {
            box->setText(QAccessible::Value, text);
        } else if (write == QLatin1String("insert")) {
            editable->insertText(from, text);
        } else if (write == QLatin1String("delete")) {
            editable->deleteText(from, to);
        } else {
            editable->replaceText(from, to, text);
        }
        QCOMPARE(input()->text(), after);
        QCOMPARE(result()->text(), shown);
        QCOMPARE(recorder.clicks - clicks, changes);
    }

    void limitOfThePreviousBaseHoldsUntilTheNextTick() {
        chooseMode(ConversionMode::BinToHex);
        waitForTick();
        QCOMPARE(input()->lengthLimit(), 31);
        chooseMode(ConversionMode::HexToDec);
        waitForTick();
        QCOMPARE(input()->lengthLimit(), 8);
    }

    void enterClicksTheFocusedOrTheFirstDefaultButton() {
        QTest::keyClick(window.get(), Qt::Key_Return);  // nothing has the focus yet
        QCOMPARE(recorder.abouts, 1);
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClick(input(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(recorder.abouts, 2);
        QCOMPARE(input()->text(), QString());

        QTest::mouseClick(instructionsButton(), Qt::LeftButton);
        QCOMPARE(recorder.instructions, 1);
        QCOMPARE(QApplication::focusWidget(), instructionsButton());
        QTest::keyClick(instructionsButton(), Qt::Key_Return);
        QCOMPARE(recorder.instructions, 2);
        QCOMPARE(recorder.abouts, 2);
    }

    // Enter with Shift, Ctrl or Alt is no Enter: it clicks nothing wherever
    // the focus is, and types nothing.
    void modifiedEnterDoesNothing_data() {
        QTest::addColumn<QString>("focus");  // empty: no control has the focus
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const QStringList focuses = {QStringLiteral("按钮1"),   QStringLiteral("按钮2"),
                                     QStringLiteral("编辑框1"), QStringLiteral("单选框2"),
                                     QStringLiteral("选择框1"), QString()};
        const std::pair<const char*, int> modifiers[] = {
            {"Shift", Qt::ShiftModifier}, {"Ctrl", Qt::ControlModifier}, {"Alt", Qt::AltModifier}};
        for (const QString& focus : focuses) {
            const QByteArray where = focus.isEmpty() ? "nothing focused" : focus.toUtf8();
            for (const auto& [modifier, flag] : modifiers) {
                QTest::addRow("%s+Return, %s", modifier, where.constData())
                    << focus << int(Qt::Key_Return) << flag;
                QTest::addRow("%s+keypad Enter, %s", modifier, where.constData())
                    << focus << int(Qt::Key_Enter) << int(flag | Qt::KeypadModifier);
            }
        }
    }
    void modifiedEnterDoesNothing() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTest::keyClicks(input(), QStringLiteral("12"));
        QWidget* target = window.get();
        if (!focus.isEmpty()) {
            target = window->findChild<QWidget*>(focus);
            target->setFocus(Qt::MouseFocusReason);  // the focus a click gives, without the click
            QCOMPARE(QApplication::focusWidget(), target);
        }
        const int clicks = recorder.clicks;
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(recorder.abouts, 0);
        QCOMPARE(recorder.instructions, 0);
        QCOMPARE(recorder.clicks, clicks);
        QCOMPARE(input()->text(), QStringLiteral("12"));
        QVERIFY(modeButton(ConversionMode::HexToDec)->isChecked());
        QVERIFY(!autoCopy()->isChecked());
        QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? nullptr : target);
    }

    // The box shows its selection only while it has the focus. Leaving the
    // window keeps the selection, hidden, and shows it again on return; a
    // click on another control of the window takes it away, so it is not
    // seen there either.
    void selectionIsHiddenWithoutTheFocus_data() {
        QTest::addColumn<bool>("toAnotherWindow");
        QTest::newRow("another window is activated") << true;
        QTest::newRow("another control is clicked") << false;
    }
    void selectionIsHiddenWithoutTheFocus() {
        QFETCH(bool, toAnotherWindow);
        QWidget other;
        other.resize(100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        const auto leave = [&] {
            if (toAnotherWindow) {
                other.activateWindow();
                return QTest::qWaitForWindowActive(&other);
            }
            QTest::mouseClick(autoCopy(), Qt::LeftButton);
            return QApplication::focusWidget() == autoCopy();
        };
        const auto comeBack = [&] {
            if (toAnotherWindow) {
                window->activateWindow();
                return QTest::qWaitForWindowActive(window.get());
            }
            QTest::mouseClick(input(), Qt::LeftButton);
            return true;
        };
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), QStringLiteral("1234"));

        // The box without the focus and with nothing selected, as the reference.
        QVERIFY(leave());
        const QImage unselected = input()->grab().toImage();
        QVERIFY(comeBack());
        QCOMPARE(QApplication::focusWidget(), input());
        input()->selectAll();
        QVERIFY(input()->grab().toImage() != unselected);  // shown while focused

        QVERIFY(leave());
        QVERIFY(!input()->hasFocus());
        QCOMPARE(input()->grab().toImage(), unselected);
        if (!toAnotherWindow) return;

        QCOMPARE(input()->selectedText(), QStringLiteral("1234"));  // kept
        QVERIFY(comeBack());
        QCOMPARE(QApplication::focusWidget(), input());
        QCOMPARE(input()->selectedText(), QStringLiteral("1234"));
        QVERIFY(input()->grab().toImage() != unselected);
    }

    // The context menu offers the box's editing commands, and beside each
    // shows only a key that does the same in the box: Ctrl with a letter
    // types a control character, which the filter refuses, so Ctrl+Z, Ctrl+V
    // or Ctrl+A would promise what they do not do.
    void contextMenuShowsOnlyKeysThatWork() {
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), QStringLiteral("12"));
        input()->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        QStringList entries;
        openContextMenu([&entries](QMenu& menu) {
            for (const QAction* action : menu.actions()) {
                if (!action->isSeparator()) entries << action->text().remove(QLatin1Char('&'));
            }
        });
        // Written out as the offscreen platform binds the keys (the X11 scheme).
        const QStringList expected = {
            QStringLiteral("Undo\tAlt+Backspace"), QStringLiteral("Redo\tAlt+Shift+Backspace"),
            QStringLiteral("Cut\tShift+Del"),      QStringLiteral("Copy\tCtrl+Ins"),
            QStringLiteral("Paste\tShift+Ins"),    QStringLiteral("Delete\tDel"),
            QStringLiteral("Select All")};
        QCOMPARE(entries, expected);
    }

    // The key an entry shows does in the box what the entry does: the same
    // text, selection and clipboard afterwards, and as many change events.
    void contextMenuKeysDoWhatTheirEntriesDo_data() {
        QTest::addColumn<QString>("entry");
        for (const char* entry : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete"}) {
            QTest::newRow(entry) << QString::fromLatin1(entry);
        }
    }
    void contextMenuKeysDoWhatTheirEntriesDo() {
        QFETCH(QString, entry);
        chooseMode(ConversionMode::DecToHex);
        window->setInputLengthLimit(10);
        QTest::mouseClick(input(), Qt::LeftButton);
        struct Outcome {
            QString text;
            QString selected;
            QString clipboard;
            int changes = 0;
            bool operator==(const Outcome&) const = default;
        };
        // The same start each time: typed digits, an undone deletion to redo,
        // two of them selected, a digit on the clipboard.
        const auto start = [this] {
            window->replaceInputText("");
            QTest::keyClicks(input(), QStringLiteral("123"));
            QTest::keyClick(input(), Qt::Key_Backspace);
            QTest::keyClick(input(), Qt::Key_Backspace, Qt::AltModifier);  // undo, so redo has work
            input()->setSelection(1, 2);
            QGuiApplication::clipboard()->setText(QStringLiteral("9"));
            return recorder.clicks;
        };
        const auto outcome = [this](int clicks) {
            return Outcome{input()->text(), input()->selectedText(),
                           QGuiApplication::clipboard()->text(), recorder.clicks - clicks};
        };

        int clicks = start();
        QString shortcut;
        bool triggered = false;
        openContextMenu([&](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                const QString text = action->text().remove(QLatin1Char('&'));
                if (text.section(QLatin1Char('\t'), 0, 0) != entry) continue;
                shortcut = text.section(QLatin1Char('\t'), 1);
                if (action->isEnabled()) {
                    action->trigger();
                    triggered = true;
                }
            }
        });
        QVERIFY(triggered);
        QVERIFY2(!shortcut.isEmpty(), "the entry shows no key");
        const Outcome byMenu = outcome(clicks);

        clicks = start();
        const QKeySequence key = QKeySequence::fromString(shortcut, QKeySequence::NativeText);
        QCOMPARE(key.count(), 1);
        QTest::keyClick(input(), key[0].key(), key[0].keyboardModifiers());
        const Outcome byKey = outcome(clicks);
        QCOMPARE(byKey.text, byMenu.text);
        QCOMPARE(byKey.selected, byMenu.selected);
        QCOMPARE(byKey.clipboard, byMenu.clipboard);
        QCOMPARE(byKey.changes, byMenu.changes);
    }

    // Only the left button presses a push button, an option button or the
    // check box, as on Windows: a right or middle press, or a double press,
    // neither clicks it nor gives it the focus, so the next Enter still shows
    // the about notice. Pressed through the window, as the platform delivers
    // a press (QTest's presses on a widget skip the window).
    void onlyTheLeftButtonPressesButtons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("button");
        for (const char* name : {"按钮1", "按钮2", "单选框4", "选择框1"}) {
            QTest::addRow("%s, right button", name)
                << QString::fromUtf8(name) << int(Qt::RightButton);
            QTest::addRow("%s, middle button", name)
                << QString::fromUtf8(name) << int(Qt::MiddleButton);
        }
    }
    void onlyTheLeftButtonPressesButtons() {
        QFETCH(QString, name);
        QFETCH(int, button);
        auto* control = window->findChild<QAbstractButton*>(name);
        QVERIFY(control != nullptr);
        QWindow* handle = window->windowHandle();
        const QPoint at = control->mapTo(window.get(), control->rect().center());
        QTest::mouseClick(handle, Qt::MouseButton(button), {}, at);
        QTest::mouseDClick(handle, Qt::MouseButton(button), {}, at);
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QCOMPARE(recorder.instructions + recorder.abouts + recorder.clicks, 0);
        QVERIFY(modeButton(ConversionMode::HexToDec)->isChecked());
        QVERIFY(!autoCopy()->isChecked());
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(recorder.abouts, 1);
        QCOMPARE(recorder.instructions, 0);

        // The left button presses it.
        QTest::mouseClick(handle, Qt::LeftButton, {}, at);
        QCOMPARE(QApplication::focusWidget(), control);
        QVERIFY(control->isCheckable() ? control->isChecked()
                                       : recorder.instructions + recorder.abouts == 2);
    }

    void keysMoveNoFocusAndCheckNothing() {
        QRadioButton* hexToOct = modeButton(ConversionMode::HexToOct);
        QTest::mouseClick(hexToOct, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), hexToOct);
        const int clicks = recorder.clicks;
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left,
                            Qt::Key_Up, Qt::Key_Escape, Qt::Key_F1}) {
            QTest::keyClick(hexToOct, key);
            QCOMPARE(QApplication::focusWidget(), hexToOct);
            QVERIFY(hexToOct->isChecked());
        }
        QCOMPARE(recorder.clicks, clicks);
        QTest::keyClick(hexToOct, Qt::Key_Space);  // Space clicks it again
        QCOMPARE(recorder.clicks - clicks, 1);

        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), QStringLiteral("12"));
        QTest::keyClick(input(), Qt::Key_Left);  // in the box arrows move the caret
        QCOMPARE(input()->cursorPosition(), 1);
        QTest::keyClick(input(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), input());
    }

    void copyTickReadsTheBoxAndTheResult() {
        chooseMode(ConversionMode::DecToBin);
        QTest::keyClicks(input(), QStringLiteral("5"));
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        QVERIFY(autoCopy()->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.lastCopied, QStringLiteral("101"), 5000);
    }

    void closingSignalsTheEnd() {
        QSignalSpy closed(window.get(), &ConverterWindow::closed);
        window->close();
        QCOMPARE(closed.count(), 1);
    }
};

QTEST_MAIN(ConverterWindowTest)
#include "converter_window_test.moc"
