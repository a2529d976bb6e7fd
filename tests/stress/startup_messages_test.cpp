// The real program's start where a display is there (the X server of the
// x11_server fixture): what Qt and the libraries under it print reaches
// standard error as they print it, with Qt's category, whether the start
// fails, succeeds or aborts; a failure of Qt's platform says Qt's own reason
// and ends with status 1; a Wayland compositor that is not there is passed
// over without a word where Qt would try it first; and a closed standard
// error changes nothing.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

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

// A Unix socket bound at path; -1 if it cannot be.
int boundSocket(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return -1;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Leaves a socket file at path that nothing listens on any more, as a
// compositor that was killed leaves its socket behind.
bool leaveStaleSocket(const QString& path) {
    const int socket = boundSocket(path);
    ::close(socket);
    return socket >= 0;
}

// A compositor that takes each connection and hangs up at once: there to
// connect to, and failing the client as a compositor that dies does.
class HangingUpCompositor {
public:
    explicit HangingUpCompositor(const QString& path) : socket_(boundSocket(path)) {
        if (socket_ < 0 || ::listen(socket_, 8) != 0) return;
        thread_ = std::thread([this] {
            pollfd waiting{socket_, POLLIN, 0};
            while (!stopping_) {
                if (::poll(&waiting, 1, 50) <= 0) continue;
                const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) ::close(client);
            }
        });
    }
    ~HangingUpCompositor() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(socket_);
    }
    HangingUpCompositor(const HangingUpCompositor&) = delete;
    HangingUpCompositor& operator=(const HangingUpCompositor&) = delete;

    bool listening() const { return thread_.joinable(); }

private:
    int socket_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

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

    // With the X server there and Wayland tried first (a Wayland session, or
    // QT_QPA_PLATFORM), a compositor that is gone is passed over in silence:
    // Qt would say it failed to create wl_display and could not load its
    // Wayland plugin before opening the window on X all the same.
    void aGoneCompositorIsPassedOverQuietly_data() {
        QTest::addColumn<QStringList>("set");
        const QStringList session{QStringLiteral("XDG_SESSION_TYPE=wayland"),
                                  QStringLiteral("QT_QPA_PLATFORM=")};
        // clang-format off
        QTest::newRow("a Wayland session, no socket")
            << session + QStringList{"WAYLAND_DISPLAY=wayland-gone"};
        QTest::newRow("a Wayland session, a stale socket")
            << session + QStringList{"WAYLAND_DISPLAY=wayland-stale"};
        QTest::newRow("a Wayland session, no WAYLAND_DISPLAY")
            << session + QStringList{"WAYLAND_DISPLAY="};
        QTest::newRow("Wayland asked first, no socket")
            << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=wayland-gone"};
        // clang-format on
    }
    void aGoneCompositorIsPassedOverQuietly() {
        QFETCH(QStringList, set);
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        QVERIFY(leaveStaleSocket(program.home() + QStringLiteral("/runtime/wayland-stale")));
        Launch launch;
        launch.environment = set;
        QVERIFY2(program.start(launch), "the program's window did not appear");
        QVERIFY(program.closeAsUser());
        QCOMPARE(program.printed(), QString());
    }

    // A compositor that is there but fails is Qt's to report: its words stay.
    // Qt 6.4 then ends the program (status 1, or an abort where Qt's fatal
    // message aborts); Qt 6.8 gives up on the compositor and goes on to the X
    // server the session also has, where the window opens as usual.
    void aFailingCompositorKeepsQtsWords() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        HangingUpCompositor compositor(runtime.filePath(QStringLiteral("wayland-failing")));
        QVERIFY(compositor.listening());
        const QStringList failing{QStringLiteral("XDG_SESSION_TYPE=wayland"),
                                  QStringLiteral("QT_QPA_PLATFORM="),
                                  QStringLiteral("WAYLAND_DISPLAY=wayland-failing"),
                                  QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        Launch launch;
        launch.environment = failing;
        QVERIFY2(program.start(launch), "the program's window did not appear on the X server");
        QVERIFY(program.closeAsUser());
        const QString printed = program.printed();
        QVERIFY2(printed.contains(QStringLiteral("wayland"), Qt::CaseInsensitive),
                 qPrintable(printed));
        QVERIFY2(!printed.contains(QStringLiteral("vantrigo:")), qPrintable(printed));
#else
        const Ended ended = runToItsEnd(failing);
        QVERIFY2(ended.status == QProcess::CrashExit || ended.code == 1, qPrintable(ended.err));
        QVERIFY2(ended.err.contains(QStringLiteral("Wayland")), qPrintable(ended.err));
        QVERIFY2(!ended.err.contains(QStringLiteral("vantrigo:")), qPrintable(ended.err));
#endif
    }

    // Plugin loading debugged: the window opens and every message keeps its
    // category, as Qt prints it.
    void messagesKeepTheirCategory() {
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        Launch launch;
        launch.environment = {QStringLiteral("QT_DEBUG_PLUGINS=1")};
        QVERIFY2(program.start(launch), "the program's window did not appear");
        QVERIFY(program.closeAsUser());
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
        QVERIFY(program.closeAsUser());
    }
};

QTEST_GUILESS_MAIN(StartupMessagesTest)
#include "startup_messages_test.moc"
