// The real program with a real input method: fcitx5 with pinyin, reached
// through its Qt 6 front-end, on the X server of the test session, driven by
// xdotool as a user types. What the window tests show with Qt's own
// input-method events, shown again with fcitx5: digits go in, full-width
// digits, hanzi and Chinese punctuation are refused, and a refused commit
// keeps a selection made backwards as it was. Each row types after a "1" and
// ends with a "2", in hexadecimal to decimal with the auto-copy ticked: the
// result on the clipboard shows what went in.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "program_driver.h"

using namespace vantrigo;
using testing::ProgramUnderTest;
using testing::runHelper;

namespace {

// One group whose input method is pinyin, the keyboard beside it.
constexpr const char* kProfile =
    "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
    "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
    "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
    "[GroupOrder]\n0=Default\n";

// The full-width mode's toggle, set here rather than taken from the addon's
// default: Shift+Space.
constexpr const char* kFullWidth = "[Hotkey]\n0=Shift+space\n";

// An xdotool step: "type:TEXT" types, "key:NAMES" presses keys.
void act(const QString& step) {
    const QString what = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("type:"))) {
        testing::xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), what});
    } else {
        testing::xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} +
            what.split(QLatin1Char(' ')));
    }
    QTest::qWait(200);
}

// Turns the input method (pinyin) on for the focused box and says fcitx5's
// state: 2 once it is on, which needs fcitx5 up and the box connected to it.
QString turnOnInputMethod() {
    runHelper(QStringLiteral("fcitx5-remote"), {QStringLiteral("-o")});
    return runHelper(QStringLiteral("fcitx5-remote"), {});
}

}  // namespace

class InputMethodX11Test : public QObject {
    Q_OBJECT

private:
    QTemporaryDir fcitxHome;
    QProcess fcitx;
    ProgramUnderTest program{QStringLiteral("pcm.!default { type null }\n")};

private slots:
    void initTestCase() {
        QVERIFY(fcitxHome.isValid());
        QVERIFY(QDir(fcitxHome.path()).mkpath(QStringLiteral(".config/fcitx5")));
        QFile profile(fcitxHome.filePath(QStringLiteral(".config/fcitx5/profile")));
        QVERIFY(profile.open(QIODevice::WriteOnly));
        profile.write(kProfile);
        profile.close();
        QVERIFY(QDir(fcitxHome.path()).mkpath(QStringLiteral(".config/fcitx5/conf")));
        QFile fullWidth(fcitxHome.filePath(QStringLiteral(".config/fcitx5/conf/fullwidth.conf")));
        QVERIFY(fullWidth.open(QIODevice::WriteOnly));
        fullWidth.write(kFullWidth);
        fullWidth.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), fcitxHome.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           fcitxHome.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           fcitxHome.filePath(QStringLiteral(".local/share")));
        fcitx.setProcessEnvironment(environment);
        fcitx.setStandardErrorFile(QProcess::nullDevice());
        fcitx.setStandardOutputFile(QProcess::nullDevice());
        fcitx.start(QStringLiteral("fcitx5"), {QStringLiteral("--replace")});
        QVERIFY2(fcitx.waitForStarted(), "fcitx5 did not start");

        testing::Launch launch;
        launch.environment = {QStringLiteral("QT_IM_MODULE=fcitx")};
        QVERIFY2(program.start(launch), "the program's window did not appear");
        program.click("选择框1");
    }

    void cleanupTestCase() {
        program.keys({QStringLiteral("alt+F4")});
        program.waitForEnd();
        fcitx.terminate();
        if (!fcitx.waitForFinished(10000)) fcitx.kill();
    }

    void commitsGoThroughTheFilter_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("last");  // typed after them, other in each row
        QTest::addColumn<QString>("result");
        QTest::newRow("digits") << QStringList{} << "2"
                                << "18";
        // Without the input method, "a" is a hexadecimal digit: 0x1A3.
        // Shift+Space turns the full-width mode on and off: "5" comes as "５".
        QTest::newRow("a full-width digit, refused")
            << QStringList{QStringLiteral("key:shift+space"), QStringLiteral("type:5"),
                           QStringLiteral("key:shift+space")}
            << "8"
            << "24";
        QTest::newRow("a hanzi for a, refused")
            << QStringList{QStringLiteral("type:a"), QStringLiteral("key:space")} << "3"
            << "19";
        QTest::newRow("two hanzi for nihao, refused")
            << QStringList{QStringLiteral("type:nihao"), QStringLiteral("key:space")} << "4"
            << "20";
        QTest::newRow("Chinese punctuation, refused")
            << QStringList{QStringLiteral("type:,")} << "6"
            << "22";
        // End, Shift+Home selects "1" backwards; after the refused commit,
        // Shift+Right shrinks the selection to nothing and "7" goes after
        // "1" (with the caret moved to the end, "7" would replace the "1").
        QTest::newRow("a refused commit over a backward selection")
            << QStringList{QStringLiteral("key:End shift+Home"), QStringLiteral("type:ni"),
                           QStringLiteral("key:space"), QStringLiteral("key:shift+Right")}
            << "7"
            << "23";
    }
    void commitsGoThroughTheFilter() {
        QFETCH(QStringList, steps);
        QFETCH(QString, last);
        QFETCH(QString, result);
        program.click("单选框1");  // hexadecimal to decimal, the box emptied
        program.click("编辑框1");
        QTRY_COMPARE_WITH_TIMEOUT(turnOnInputMethod(), QStringLiteral("2"),
                                  testing::kProgramPatienceMs);
        act(QStringLiteral("type:1"));
        for (const QString& step : steps) act(step);
        act(QStringLiteral("type:") + last);
        QTRY_COMPARE_WITH_TIMEOUT(testing::clipboardText(), result, testing::kProgramPatienceMs);
    }
};

QTEST_MAIN(InputMethodX11Test)
#include "input_method_x11_test.moc"
