// The main window on the offscreen platform, with recorders in place of the
// sound, the clipboard and the notices.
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

#include <memory>
#include <utility>

#include "qt/converter_window.h"
#include "qt/input_box.h"

using namespace vantrigo;
using namespace vantrigo::qt;

namespace {

struct Recorder {
    int clicks = 0;
    int copyTicks = 0;
    bool lastAutoCopy = false;
    QString lastCopied;
    int instructions = 0;
    int abouts = 0;

    WindowServices services() {
        return {[this] { ++clicks; },
                [this](bool on, const QString& text) {
                    ++copyTicks;
                    lastAutoCopy = on;
                    lastCopied = text;
                },
                [this] { ++instructions; }, [this] { ++abouts; }};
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

// A tick of the timer now, as its expiry delivers it.
void tick(QTimer* timer) {
    QTimerEvent expiry(timer->timerId());
    QCoreApplication::sendEvent(timer, &expiry);
}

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

Q_DECLARE_METATYPE(ConversionMode)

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
    // Waits for a guard tick to set the mode's limit (the timers run for real).
    void waitForTick() {
        const int ticks = recorder.copyTicks;
        QTRY_VERIFY_WITH_TIMEOUT(recorder.copyTicks > ticks + 1, 5000);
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

    // Both timers tick every 100 ms from the build on; the copy timer is made
    // first, and each drives only its own work.
    void timersTickEvery100msCopyTimerFirst() {
        const QList<QTimer*> timers = window->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(timers.size(), 2);
        for (QTimer* timer : timers) {
            QVERIFY(timer->isActive());
            QVERIFY(!timer->isSingleShot());
            QCOMPARE(timer->interval(), 100);
        }
        window->setInputText("FFFFFFFF");
        const int copies = recorder.copyTicks;
        tick(timers[0]);
        QCOMPARE(recorder.copyTicks - copies, 1);
        QCOMPARE(input()->text(), QStringLiteral("FFFFFFFF"));
        tick(timers[1]);
        QCOMPARE(recorder.copyTicks - copies, 1);
        QCOMPARE(input()->text(), QStringLiteral("7FFFFFFF"));
        QCOMPARE(input()->lengthLimit(), 8);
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

    void inputMethodCommitsAreJudged_data() {
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("entered");
        QTest::newRow("ASCII digits") << QStringLiteral("12") << QStringLiteral("12");
        QTest::newRow("full-width digit") << QStringLiteral("１") << QString();
        QTest::newRow("hanzi") << QStringLiteral("十") << QString();
        QTest::newRow("mixed") << QStringLiteral("1２3") << QStringLiteral("13");
        QTest::newRow("composed e acute") << QStringLiteral("é") << QString();
    }
    void inputMethodCommitsAreJudged() {
        QFETCH(QString, commit);
        QFETCH(QString, entered);
        chooseMode(ConversionMode::DecToHex);
        const int clicks = recorder.clicks;
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(input(), &event);
        QCOMPARE(input()->text(), entered);
        QCOMPARE(recorder.clicks - clicks, entered.isEmpty() ? 0 : 1);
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
    // limit leaves room for, in one change.
    void pastesSkipTheFilterWithinTheLimit_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Shift+Insert") << QStringLiteral("Shift+Insert");
        QTest::newRow("context menu Paste") << QStringLiteral("context menu");
        QTest::newRow("Shift+F10, menu Paste") << QStringLiteral("Shift+F10");
        QTest::newRow("middle click") << QStringLiteral("middle click");
    }
    void pastesSkipTheFilterWithinTheLimit() {
        QFETCH(QString, how);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (how == QLatin1String("middle click") && !clipboard->supportsSelection()) {
            QSKIP("this platform has no selection to paste from");
        }
        chooseMode(ConversionMode::DecToHex);
        window->setInputLengthLimit(10);  // as a guard tick sets it for decimal input
        QTest::mouseClick(input(), Qt::LeftButton);
        QTest::keyClicks(input(), QStringLiteral("12345"));
        const QString pasted = QStringLiteral("ab6789012");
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
        QCOMPARE(input()->text(), QStringLiteral("12345ab678"));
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
        window->setInputText("");  // the program's own write: one change, even unchanged
        QCOMPARE(recorder.clicks - clicks, 1);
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
        window->setInputText("000000000012");
        QCOMPARE(input()->text(), QStringLiteral("000000000012"));
        QTest::keyClick(input(), Qt::Key_End);
        QTest::keyClick(input(), Qt::Key_Backspace);
        QTest::keyClicks(input(), QStringLiteral("5"));
        QCOMPARE(input()->text(), QStringLiteral("00000000001"));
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
        QTRY_VERIFY_WITH_TIMEOUT(recorder.copyTicks > 0, 5000);
        QVERIFY(!recorder.lastAutoCopy);
        chooseMode(ConversionMode::DecToBin);
        QTest::keyClicks(input(), QStringLiteral("5"));
        QTest::mouseClick(autoCopy(), Qt::LeftButton);
        QVERIFY(autoCopy()->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(recorder.lastAutoCopy, 5000);
        QCOMPARE(recorder.lastCopied, QStringLiteral("101"));
    }

    void closingSignalsTheEnd() {
        QSignalSpy closed(window.get(), &ConverterWindow::closed);
        window->close();
        QCOMPARE(closed.count(), 1);
    }
};

QTEST_MAIN(ConverterWindowTest)
#include "converter_window_test.moc"
