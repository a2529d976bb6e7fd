// The real program takes no command line: Qt's own options (-reverse,
// -qwindowtitle, -style, -stylesheet, -platform, ...) change nothing, while
// Qt's environment variables still apply. Each case starts the program afresh
// on the X server with a window manager and compares what its window shows
// with the window started without arguments.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "program_driver.h"
#include "window/window_description.h"
#include "window_grab.h"

using namespace vantrigo;
using testing::Launch;
using testing::ProgramUnderTest;
using testing::runHelper;

namespace {

QImage grab(const ProgramUnderTest& program) { return testing::grabWindow(program.window()); }

QString title(const ProgramUnderTest& program) {
    return runHelper(QStringLiteral("xdotool"),
                     {QStringLiteral("getwindowname"), program.window()});
}

// Ends the program as a user does, with Alt+F4: cleanly, saying nothing.
void closeByKeys(ProgramUnderTest& program) {
    QVERIFY(program.closeAsUser());
    QCOMPARE(program.printed(), QString());
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private:
    // The window as it opens without arguments, once drawn.
    QImage plain;
    QTemporaryDir files;

private slots:
    void initTestCase() {
        QVERIFY(files.isValid());
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        QVERIFY2(program.start(), "the program's window did not appear");
        // Drawn once the background shows and two grabs a moment apart agree.
        QVERIFY(testing::waitUntilDrawn(program.window()));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage first = grab(program);
                QTest::qWait(200);
                plain = grab(program);
                return !plain.isNull() && plain == first;
            },
            testing::kProgramPatienceMs));
        QCOMPARE(title(program),
                 QString::fromUtf8(window::kTitle.data(), qsizetype(window::kTitle.size())));
        closeByKeys(program);
    }

    void qtOptionsChangeNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        const QString styleSheet = files.filePath(QStringLiteral("red.qss"));
        QFile file(styleSheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("* { background: red; color: blue; }\n");
        file.close();
        // clang-format off
        QTest::newRow("-reverse")                 << QStringList{"-reverse"};
        QTest::newRow("-qwindowtitle")            << QStringList{"-qwindowtitle", "Hello"};
        QTest::newRow("-style")                   << QStringList{"-style", "windows"};
        QTest::newRow("-stylesheet")              << QStringList{"-stylesheet", styleSheet};
        QTest::newRow("-platform offscreen")      << QStringList{"-platform", "offscreen"};
        QTest::newRow("-qwindowgeometry")         << QStringList{"-qwindowgeometry", "100x100+0+0"};
        QTest::newRow("-name, --help, a file")    << QStringList{"-name", "other", "--help", styleSheet};
        // clang-format on
    }
    void qtOptionsChangeNothing() {
        QFETCH(QStringList, arguments);
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        Launch launch;
        launch.arguments = arguments;
        QVERIFY2(program.start(launch), "the program's window did not appear on the X server");
        QCOMPARE(title(program),
                 QString::fromUtf8(window::kTitle.data(), qsizetype(window::kTitle.size())));
        QTRY_COMPARE_WITH_TIMEOUT(grab(program), plain, testing::kProgramPatienceMs);
        closeByKeys(program);
    }

    // Qt's environment still applies: twice the scale draws the window at
    // twice the size.
    void qtEnvironmentStillApplies() {
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        Launch launch;
        launch.environment = {QStringLiteral("QT_SCALE_FACTOR=2")};
        QVERIFY2(program.start(launch), "the program's window did not appear");
        QTRY_COMPARE_WITH_TIMEOUT(grab(program).size(), plain.size() * 2,
                                  testing::kProgramPatienceMs);
        closeByKeys(program);
    }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
