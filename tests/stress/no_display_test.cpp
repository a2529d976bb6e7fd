// The real program where it cannot run at all: no display to connect to. It
// finds that out before Qt tries to connect, says so in one line on its
// standard error (naming the platform asked for, if one was), prints nothing
// else, and ends at once with status 1, whatever the platform it was pointed
// at. A platform it cannot judge is left to Qt, which gives its own reason.
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "program_driver.h"

namespace {

constexpr int kPatienceMs = 60000;

// Runs the program in `environment`; it must end by itself with status 1,
// having printed nothing on its standard output. `said` gets its standard
// error.
void endsWithStatusOne(const QProcessEnvironment& environment, QString* said) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTRIGO_PROGRAM), {});
    QVERIFY(program.waitForFinished(kPatienceMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    *said = QString::fromLocal8Bit(program.readAllStandardError());
}

}  // namespace

class NoDisplayTest : public QObject {
    Q_OBJECT

private slots:
    // The Wayland platform is there to be tried: its client library has its
    // own say when it finds no runtime folder.
    void initTestCase() {
        const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             QStringLiteral("/platforms"));
        QVERIFY2(platforms.exists(QStringLiteral("libqwayland-generic.so")),
                 "qt6-wayland is not installed");
    }

    void saysSoInOneLine_data() {
        // NAME=value sets a variable, NAME= removes it.
        QTest::addColumn<QStringList>("set");
        // Whether XDG_RUNTIME_DIR names a folder, as in a desktop session; a
        // root or ssh shell has none.
        QTest::addColumn<bool>("runtimeFolder");
        QTest::addColumn<QString>("said");
        const QStringList none = {QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY="),
                                  QStringLiteral("WAYLAND_SOCKET="),
                                  QStringLiteral("QT_QPA_PLATFORM=")};
        const auto line = [](const char* asked, const char* x, const char* wayland) {
            const QString platform =
                asked[0] != '\0' ? QStringLiteral("QT_QPA_PLATFORM=%1, ").arg(QLatin1String(asked))
                                 : QString();
            return QStringLiteral(
                       "vantrigo: cannot connect to a display (%1DISPLAY=%2, WAYLAND_DISPLAY=%3)\n")
                .arg(platform, QLatin1String(x), QLatin1String(wayland));
        };
        for (const bool runtimeFolder : {true, false}) {
            const char* const session = runtimeFolder ? "session" : "no runtime folder";
            QTest::addRow("no display at all, %s", session)
                << none << runtimeFolder << line("", "", "");
            QTest::addRow("an X display that is not there, %s", session)
                << none + QStringList{QStringLiteral("DISPLAY=:9999")} << runtimeFolder
                << line("", ":9999", "");
            QTest::addRow("an X socket that is not there, %s", session)
                << none + QStringList{QStringLiteral("DISPLAY=/nonexistent/vantrigo/X0")}
                << runtimeFolder << line("", "/nonexistent/vantrigo/X0", "");
            QTest::addRow("a malformed X display, %s", session)
                << none + QStringList{QStringLiteral("DISPLAY=nonsense")} << runtimeFolder
                << line("", "nonsense", "");
            QTest::addRow("X asked for, no display, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")} << runtimeFolder
                << line("xcb", "", "");
            QTest::addRow("Wayland asked for, no display, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")} << runtimeFolder
                << line("wayland", "", "");
            QTest::addRow("Wayland asked for, no compositor, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"),
                                      QStringLiteral("WAYLAND_DISPLAY=vantrigo-no-such-compositor")}
                << runtimeFolder << line("wayland", "", "vantrigo-no-such-compositor");
            QTest::addRow("a compositor that is not there, %s", session)
                << none + QStringList{QStringLiteral("WAYLAND_DISPLAY=vantrigo-no-such-compositor")}
                << runtimeFolder << line("", "", "vantrigo-no-such-compositor");
            QTest::addRow("Wayland, then X, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb")}
                << runtimeFolder << line("wayland;xcb", "", "");
            QTest::addRow("Wayland's EGL platform asked for, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland-egl")}
                << runtimeFolder << line("wayland-egl", "", "");
        }
    }

    void saysSoInOneLine() {
        QFETCH(QStringList, set);
        QFETCH(bool, runtimeFolder);
        QFETCH(QString, said);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        vantrigo::testing::changeEnvironment(environment, set);
        const QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        if (runtimeFolder) {
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        } else {
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        QString printed;
        endsWithStatusOne(environment, &printed);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(printed, said);
    }

    // A platform that needs no display, or one the program does not know, is
    // Qt's to judge: Qt's own reason, with its category, and status 1.
    void anUnknownPlatformIsQtsToJudge() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) {
            environment.remove(QLatin1String(name));
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("bogus"));
        QString said;
        endsWithStatusOne(environment, &said);
        if (QTest::currentTestFailed()) return;
        // Qt 6.8 first says that it switched a locale that is not UTF-8 (as
        // in a shell without LANG) to C.UTF-8.
        const QString localeNotice = QStringLiteral("for more information.\n");
        if (said.startsWith(QStringLiteral("Detected locale ")) && said.contains(localeNotice)) {
            said.remove(0, said.indexOf(localeNotice) + localeNotice.size());
        }
        QVERIFY2(said.startsWith(QStringLiteral(
                     "qt.qpa.plugin: Could not find the Qt platform plugin \"bogus\" in \"\"\n")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Available platform plugins are: ")),
                 qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "no_display_test.moc"
