// The real program where it cannot run at all: no display to connect to. It
// says so in one line on its standard error, prints nothing else, and ends at
// once with status 1, whatever the platform it was pointed at and whatever
// the libraries under Qt print while it tries.
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kPatienceMs = 60000;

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
                                  QStringLiteral("QT_QPA_PLATFORM=")};
        const QString noneSaid =
            QStringLiteral("vantrigo: cannot connect to a display (DISPLAY=, WAYLAND_DISPLAY=)\n");
        for (const bool runtimeFolder : {true, false}) {
            const char* const session = runtimeFolder ? "session" : "no runtime folder";
            QTest::addRow("no display at all, %s", session) << none << runtimeFolder << noneSaid;
            QTest::addRow("an X display that is not there, %s", session)
                << none + QStringList{QStringLiteral("DISPLAY=:9999")} << runtimeFolder
                << QStringLiteral(
                       "vantrigo: cannot connect to a display (DISPLAY=:9999, WAYLAND_DISPLAY=)\n");
            QTest::addRow("X asked for, no display, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")} << runtimeFolder
                << noneSaid;
            QTest::addRow("Wayland asked for, no display, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")} << runtimeFolder
                << noneSaid;
            QTest::addRow("Wayland asked for, no compositor, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"),
                                      QStringLiteral("WAYLAND_DISPLAY=vantrigo-no-such-compositor")}
                << runtimeFolder
                << QStringLiteral(
                       "vantrigo: cannot connect to a display (DISPLAY=, "
                       "WAYLAND_DISPLAY=vantrigo-no-such-compositor)\n");
            QTest::addRow("Wayland, then X, %s", session)
                << none + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb")}
                << runtimeFolder << noneSaid;
        }
    }

    void saysSoInOneLine() {
        QFETCH(QStringList, set);
        QFETCH(bool, runtimeFolder);
        QFETCH(QString, said);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : set) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString value = entry.section(QLatin1Char('='), 1);
            if (value.isEmpty()) {
                environment.remove(name);
            } else {
                environment.insert(name, value);
            }
        }
        const QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        if (runtimeFolder) {
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        } else {
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VANTRIGO_PROGRAM), {});
        QVERIFY(program.waitForFinished(kPatienceMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), said);
    }
};

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "no_display_test.moc"
