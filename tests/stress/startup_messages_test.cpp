// The real program's start where a display is there (the X server of the
// x11_server fixture): what Qt and the libraries under it print reaches
// standard error as they print it, with Qt's category, whether the start
// fails, succeeds or aborts; a failure of Qt's platform says Qt's own reason
// and ends with status 1; and a closed standard error changes nothing.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "program_driver.h"

using vantrigo::testing::Launch;
using vantrigo::testing::ProgramUnderTest;

namespace {

struct Ended {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out;
    QString err;
};

// Runs the program, expected to end by itself without a window, with the
// variables changed (NAME=value sets, NAME= removes).
Ended runToItsEnd(const QStringList& changes) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    vantrigo::testing::changeEnvironment(environment, changes);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTRIGO_PROGRAM), {});
    if (!program.waitForFinished(vantrigo::testing::kProgramPatienceMs)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus(), program.exitCode(),
            QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

}  // namespace

class StartupMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariable("DISPLAY").isEmpty(), "runs on the x11_server fixture");
    }

    // Qt cannot start the platform asked for: Qt's own reason, first line
    // with its category, and status 1 (no abort, no core dump). Where the
    // platform asked for is one whose display is not there, one line says so.
    void aFailingPlatformSaysQtsOwnReason_data() {
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("firstLine");  // a regular expression
        const QString couldNotFind = QStringLiteral(
            "qt\\.qpa\\.plugin: Could not find the Qt platform plugin \"%1\" in \"%2\"\n");
        // clang-format off
        QTest::newRow("an unknown platform")
            << QStringList{"QT_QPA_PLATFORM=bogus"} << couldNotFind.arg("bogus", "");
        QTest::newRow("Wayland asked for where only X is")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY="}
            << QStringLiteral("vantrigo: cannot connect to a display \\(QT_QPA_PLATFORM=wayland, "
                              "DISPLAY=:\\d+, WAYLAND_DISPLAY=\\)\n$");
        // clang-format on
    }
    void aFailingPlatformSaysQtsOwnReason() {
        QFETCH(QStringList, set);
        QFETCH(QString, firstLine);
        const Ended ended = runToItsEnd(set);
        QCOMPARE(ended.status, QProcess::NormalExit);
        QCOMPARE(ended.code, 1);
        QCOMPARE(ended.out, QString());
        const QRegularExpression expected(QLatin1Char('^') + firstLine);
        QVERIFY2(expected.match(ended.err).hasMatch(), qPrintable(ended.err));
    }

    // Plugin loading debugged: the window opens and every message keeps its
    // category, as Qt prints it.
    void messagesKeepTheirCategory() {
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        Launch launch;
        launch.environment = {QStringLiteral("QT_DEBUG_PLUGINS=1")};
        QVERIFY2(program.start(launch), "the program's window did not appear");
        program.activate();
        program.keys({QStringLiteral("alt+F4")});
        QVERIFY(program.waitForEnd().has_value());
        QCOMPARE(program.exitCode(), 0);
        const QString printed = program.printed();
        const QRegularExpression withCategory(
            QStringLiteral("^qt\\.core\\.plugin\\.\\w+: checking directory path \".*/platforms\""),
            QRegularExpression::MultilineOption);
        QVERIFY2(withCategory.match(printed).hasMatch(), qPrintable(printed.left(2000)));
    }

    // A warning made fatal (QT_FATAL_WARNINGS) while Qt starts aborts the
    // program: what was printed up to the abort is there. Which warning comes
    // first depends on Qt: 6.4 warns of the missing runtime folder as it
    // connects, 6.8 of the locale that is not UTF-8 and no longer of the
    // folder.
    void whatWasPrintedBeforeAnAbortStays() {
        const Ended ended =
            runToItsEnd({QStringLiteral("QT_FATAL_WARNINGS=1"), QStringLiteral("XDG_RUNTIME_DIR="),
                         QStringLiteral("LC_ALL=C")});
        QCOMPARE(ended.status, QProcess::CrashExit);
        QVERIFY2(ended.err.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
                     ended.err.startsWith(QStringLiteral("Detected locale \"C\"")),
                 qPrintable(ended.err));
    }

    // Started with standard error closed, and with something written there
    // straight, not through Qt, while Qt connects (the dynamic loader's
    // report of each library it loads, LD_DEBUG), it opens its window and
    // ends as usual.
    void aClosedStandardErrorChangesNothing() {
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        Launch launch;
        launch.environment = {QStringLiteral("LD_DEBUG=files")};
        launch.standardErrorClosed = true;
        QVERIFY2(program.start(launch), "the program's window did not appear");
        program.click("编辑框1");
        program.type(QStringLiteral("ff"));
        program.activate();
        program.keys({QStringLiteral("alt+F4")});
        QVERIFY(program.waitForEnd().has_value());
        QVERIFY(program.endedNormally());
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(StartupMessagesTest)
#include "startup_messages_test.moc"
