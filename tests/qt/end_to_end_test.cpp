// The real program on a real X server with a window manager, driven from
// outside as a user would: xdotool for the mouse and keys, xclip for the
// clipboard, a grab of the window for what it shows. The tests run in order
// against one running program; the last one closes it.
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <optional>

#include "program_driver.h"
#include "qt/window_looks.h"
#include "window/window_description.h"
#include "window_grab.h"

using namespace vantrigo;
using namespace vantrigo::qt;
using testing::controlArea;
using testing::ProgramUnderTest;
using testing::runHelper;

namespace {

QRect modeButtonArea(ConversionMode mode) {
    for (const auto& control : window::kControls) {
        if (control.control == window::Control::ModeButton && control.mode == mode) {
            return toQRect(control.place);
        }
    }
    return {};
}

// A point one pixel inside a corner: top left, top right, bottom left,
// bottom right.
QPoint nearCorner(const QRect& area, int corner) {
    const QPoint inside[] = {area.topLeft() + QPoint(1, 1), area.topRight() + QPoint(-1, 1),
                             area.bottomLeft() + QPoint(1, -1),
                             area.bottomRight() + QPoint(-1, -1)};
    return inside[corner];
}

}  // namespace

Q_DECLARE_METATYPE(ConversionMode)

class EndToEndTest : public QObject {
    Q_OBJECT

private:
    // Clicks go to ALSA's null device: heard by nobody, played all the same.
    ProgramUnderTest program{QStringLiteral("pcm.!default { type null }\n")};

    // The outer frame's top-left corner on the screen.
    QPoint framePosition() {
        const QString info =
            runHelper(QStringLiteral("xwininfo"), {QStringLiteral("-id"), program.window()});
        const auto number = [&info](const char* label) {
            const QRegularExpression pattern(QString::fromLatin1(label) +
                                             QStringLiteral(":\\s+(-?\\d+)"));
            return pattern.match(info).captured(1).toInt();
        };
        const QStringList extents =
            runHelper(QStringLiteral("xprop"), {QStringLiteral("-id"), program.window(),
                                                QStringLiteral("_NET_FRAME_EXTENTS")})
                .section(QLatin1Char('='), 1)
                .split(QLatin1Char(','));
        if (extents.size() != 4) return {};
        return {number("Absolute upper-left X") - extents[0].trimmed().toInt(),
                number("Absolute upper-left Y") - extents[2].trimmed().toInt()};
    }

    // What the window shows now, its client area.
    QImage grab() { return testing::grabWindow(program.window()); }

    void dragFrom(QPoint start, QPoint by) {
        testing::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), program.window(),
                          QString::number(start.x()), QString::number(start.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")});
        // In steps, as a hand moves, so the window manager sees the motion.
        for (int step = 0; step < 4; ++step) {
            QTest::qWait(50);
            testing::xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                              QString::number(by.x() / 4), QString::number(by.y() / 4)});
        }
        QTest::qWait(100);
        testing::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTest::qWait(300);
    }

    // Closes the notice with Escape, as a user would, and waits until it is gone.
    void closeWithEscape(const QString& notice) {
        testing::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), notice});
        program.keys({QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(
            runHelper(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--name"), QStringLiteral("^关于：$")})
                .isEmpty(),
            testing::kProgramPatienceMs);
    }

private slots:
    void initTestCase() {
        QVERIFY2(program.start(), "the program's window did not appear");
        QVERIFY2(testing::waitUntilDrawn(program.window()), "the program's window was not drawn");
    }

    void opensCentredAndDrawnAsDescribed() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QTRY_COMPARE_WITH_TIMEOUT(framePosition(),
                                  QPoint((screen.width() - window::kOuterSize.width) / 2,
                                         (screen.height() - window::kOuterSize.height) / 2),
                                  testing::kProgramPatienceMs);

        const QImage shot = grab();
        QCOMPARE(shot.size(), toQSize(window::kClientSize));
        const QColor background = toQColor(window::kBackground);
        for (QPoint point : {QPoint(2, 2), QPoint(340, 366), QPoint(20, 200), QPoint(320, 260)}) {
            QCOMPARE(shot.pixelColor(point), background);
        }
        // The input box and the result line: white inside, edges exactly at
        // their places, the background right outside them.
        for (std::string_view name : {"编辑框1", "标签1"}) {
            const QRect area = controlArea(name);
            QCOMPARE(shot.pixelColor(area.center()), QColor(Qt::white));
            QCOMPARE(shot.pixelColor(area.left() - 1, area.center().y()), background);
            QVERIFY(shot.pixelColor(area.left(), area.center().y()) != background);
            QVERIFY(shot.pixelColor(area.center().x(), area.top()) != background);
            QCOMPARE(shot.pixelColor(area.right() + 1, area.center().y()), background);
            QCOMPARE(shot.pixelColor(area.center().x(), area.bottom() + 1), background);
        }
    }

    void autoCopyPutsTheResultOnTheClipboard_data() {
        QTest::addColumn<ConversionMode>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::newRow("FF hexadecimal to decimal") << ConversionMode::HexToDec << "FF"
                                                   << "255";
        QTest::newRow("10 decimal to binary") << ConversionMode::DecToBin << "10"
                                              << "1010";
        QTest::newRow("777 octal to hexadecimal") << ConversionMode::OctToHex << "777"
                                                  << "1FF";
        QTest::newRow("1111 binary to octal") << ConversionMode::BinToOct << "1111"
                                              << "17";
        QTest::newRow("letters refused in decimal") << ConversionMode::DecToHex << "2x5"
                                                    << "19";
    }
    void autoCopyPutsTheResultOnTheClipboard() {
        QFETCH(ConversionMode, mode);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        static bool ticked = false;
        if (!ticked) {
            program.click("选择框1");
            ticked = true;
        }
        program.clickAt(modeButtonArea(mode).center());
        program.click("编辑框1");
        program.type(keys);
        QTRY_COMPARE_WITH_TIMEOUT(testing::clipboardText(), result, testing::kProgramPatienceMs);
    }

    // A press just inside each corner of an option button chooses its mode
    // and does not move the window: the next click into the input box gives
    // it the focus, and what is typed there is converted in that mode. Runs
    // with the auto-copy box ticked.
    void pressesNearTheCornersChooseTheMode_data() {
        QTest::addColumn<QString>("name");
        // What typing "10", and "11", shows in the button's mode; the two
        // alternate from corner to corner, so that no result is left over
        // from the corner before.
        QTest::addColumn<QString>("after10");
        QTest::addColumn<QString>("after11");
        // clang-format off
        QTest::newRow("单选框1 HexToDec")  << "单选框1"  << "16"    << "17";
        QTest::newRow("单选框2 HexToOct")  << "单选框2"  << "20"    << "21";
        QTest::newRow("单选框3 HexToBin")  << "单选框3"  << "10000" << "10001";
        QTest::newRow("单选框4 DecToHex")  << "单选框4"  << "A"     << "B";
        QTest::newRow("单选框5 DecToOct")  << "单选框5"  << "12"    << "13";
        QTest::newRow("单选框6 DecToBin")  << "单选框6"  << "1010"  << "1011";
        QTest::newRow("单选框7 OctToHex")  << "单选框7"  << "8"     << "9";
        QTest::newRow("单选框8 OctToDec")  << "单选框8"  << "8"     << "9";
        QTest::newRow("单选框9 OctToBin")  << "单选框9"  << "1000"  << "1001";
        QTest::newRow("单选框10 BinToHex") << "单选框10" << "2"     << "3";
        QTest::newRow("单选框11 BinToDec") << "单选框11" << "2"     << "3";
        QTest::newRow("单选框12 BinToOct") << "单选框12" << "2"     << "3";
        // clang-format on
    }
    void pressesNearTheCornersChooseTheMode() {
        QFETCH(QString, name);
        QFETCH(QString, after10);
        QFETCH(QString, after11);
        const QPoint start = framePosition();
        for (int corner = 0; corner < 4; ++corner) {
            program.clickAt(nearCorner(controlArea(name.toStdString()), corner));
            QCOMPARE(framePosition(), start);
            program.click("编辑框1");
            const bool ten = corner % 2 == 0;
            program.type(ten ? QStringLiteral("10") : QStringLiteral("11"));
            QTRY_COMPARE_WITH_TIMEOUT(testing::clipboardText(), ten ? after10 : after11,
                                      testing::kProgramPatienceMs);
        }
    }

    // The same for the auto-copy box: each press toggles it, seen by its look
    // and by the copy, and typing goes on into the input box. Leaves it ticked.
    void pressesNearTheCornersToggleTheAutoCopyBox() {
        const QRect area = controlArea("选择框1");
        const auto boxLook = [&] { return grab().copy(area); };
        const QPoint start = framePosition();
        program.click("单选框6");  // DecToBin, with the input box emptied
        QTRY_COMPARE_WITH_TIMEOUT(testing::clipboardText(), QString(), testing::kProgramPatienceMs);
        const QImage ticked = boxLook();  // neither focused nor under the pointer
        QImage unticked;
        // Typed after each press in turn; the copy, when ticked again, shows
        // that the digits typed while unticked went in as well.
        const QString digits[] = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                  QStringLiteral("8")};
        const QString copied[] = {
            {}, QStringLiteral("111000"), {}, QStringLiteral("1011000101110")};
        for (int corner = 0; corner < 4; ++corner) {
            program.clickAt(nearCorner(area, corner));
            QCOMPARE(framePosition(), start);
            program.click("编辑框1");
            program.keys({QStringLiteral("End")});  // the click may place the caret amid the digits
            if (corner % 2 == 0) {
                if (unticked.isNull()) {
                    QTRY_VERIFY_WITH_TIMEOUT(boxLook() != ticked, testing::kProgramPatienceMs);
                    unticked = boxLook();
                }
                QTRY_COMPARE_WITH_TIMEOUT(boxLook(), unticked, testing::kProgramPatienceMs);
                program.type(digits[corner]);
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(boxLook(), ticked, testing::kProgramPatienceMs);
                program.type(digits[corner]);
                QTRY_COMPARE_WITH_TIMEOUT(testing::clipboardText(), copied[corner],
                                          testing::kProgramPatienceMs);
            }
        }
    }

    void enterOpensTheAboutNotice() {
        program.click("编辑框1");
        program.keys({QStringLiteral("Return")});
        const QString notice = testing::waitForWindowTitled(QStringLiteral("关于："));
        QVERIFY2(!notice.isEmpty(), "no window titled 关于： appeared");
        closeWithEscape(notice);
    }

    // A notice opened over the real window leaves it usable: the window takes
    // clicks and typing while the notice stays open, and the copy goes on.
    void aboutNoticeLeavesTheWindowUsable() {
        program.click("按钮2");
        const QString notice = testing::waitForWindowTitled(QStringLiteral("关于："));
        QVERIFY2(!notice.isEmpty(), "no window titled 关于： appeared");
        // Out of the way of the controls, as a user would drag it.
        testing::xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), notice,
                          QStringLiteral("0"), QStringLiteral("0")});
        program.clickAt(modeButtonArea(ConversionMode::DecToBin).center());
        program.click("编辑框1");
        program.type(QStringLiteral("12"));
        QTRY_COMPARE_WITH_TIMEOUT(testing::clipboardText(), QStringLiteral("1100"),
                                  testing::kProgramPatienceMs);
        QCOMPARE(testing::waitForWindowTitled(QStringLiteral("关于：")), notice);  // still open

        closeWithEscape(notice);
    }

    // Only the left button presses a push button, as on Windows: a right or
    // middle click on the instructions button neither shows its notice nor
    // gives it the focus, so Enter still shows the about notice.
    void rightAndMiddleClicksPressNoButton() {
        program.click("编辑框1");
        const QPoint instructions = controlArea("按钮1").center();
        for (const char* button : {"3", "2"}) {
            testing::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"),
                              program.window(), QString::number(instructions.x()),
                              QString::number(instructions.y()), QStringLiteral("click"),
                              QLatin1String(button)});
        }
        program.keys({QStringLiteral("Return")});
        const QString notice = testing::waitForWindowNamed(QStringLiteral("(关于|说明)："));
        QVERIFY2(!notice.isEmpty(), "no notice appeared");
        QCOMPARE(runHelper(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), notice}),
                 QStringLiteral("关于："));
        closeWithEscape(notice);
    }

    void dragsFromTheBackgroundAndTheResultLineMoveTheWindow() {
        const QPoint start = framePosition();
        const QPoint by(60, 40);
        dragFrom(QPoint(5, 360), by);  // the background below the buttons
        QTRY_COMPARE_WITH_TIMEOUT(framePosition(), start + by, testing::kProgramPatienceMs);
        dragFrom(controlArea("标签1").center(), -by);
        QTRY_COMPARE_WITH_TIMEOUT(framePosition(), start, testing::kProgramPatienceMs);
        dragFrom(controlArea("编辑框1").center(), by);  // the input box selects instead
        QCOMPARE(framePosition(), start);
    }

    // A press on the blank part that is released where it was moves nothing,
    // however short: a touchpad's tap can release within milliseconds, and
    // the pointer moved afterwards leaves the window where it is.
    void quickClicksOnTheBackgroundMoveNothing_data() {
        QTest::addColumn<int>("holdMs");  // -1: xdotool's click, press and release at once
        QTest::newRow("a click") << -1;
        QTest::newRow("released after 20 ms") << 20;
        QTest::newRow("released after 300 ms") << 300;
    }
    void quickClicksOnTheBackgroundMoveNothing() {
        QFETCH(int, holdMs);
        const QPoint start = framePosition();
        const QStringList at = {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                program.window(), QStringLiteral("300"), QStringLiteral("10")};
        if (holdMs < 0) {
            testing::xdotool(at + QStringList{QStringLiteral("click"), QStringLiteral("1")});
        } else {
            testing::xdotool(at + QStringList{QStringLiteral("mousedown"), QStringLiteral("1"),
                                              QStringLiteral("sleep"),
                                              QString::number(holdMs / 1000.0),
                                              QStringLiteral("mouseup"), QStringLiteral("1")});
        }
        for (int step = 0; step < 4; ++step) {
            QTest::qWait(50);
            testing::xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                              QStringLiteral("15"), QStringLiteral("10")});
        }
        QTest::qWait(300);
        const QPoint after = framePosition();
        // A window left following the pointer stops at the next click.
        if (after != start) testing::xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QCOMPARE(after, start);
    }

    void altF4EndsTheProgram() {
        program.click("编辑框1");
        program.keys({QStringLiteral("alt+F4")});
        const std::optional<qint64> took = program.waitForEnd();
        QVERIFY(took.has_value());
        qInfo("the program ended %lld ms after Alt+F4", static_cast<long long>(*took));
        QVERIFY(program.endedNormally());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.printed(), QString());
    }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
