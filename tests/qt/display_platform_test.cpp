// Which display platform the program asks Qt for, and whether a display is
// there at all: the display names as the X and Wayland client libraries read
// them, against sockets this test listens on (an abstract X socket, a socket
// file, a TCP port), and the choice among the platforms asked for.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qt/display_platform.h"

using namespace vantrigo::qt;

namespace {

// A socket that listens until it is destroyed.
class Listener {
public:
    // On a Unix socket path, in the abstract namespace if asked.
    Listener(const std::string& path, bool abstract) {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t lead = abstract ? 1 : 0;
        std::memcpy(address.sun_path + lead, path.data(), path.size());
        const auto length = static_cast<socklen_t>(
            abstract ? offsetof(sockaddr_un, sun_path) + 1 + path.size() : sizeof address);
        listening_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                     ::listen(socket_, 8) == 0;
    }
    // On a free TCP port of the loopback address.
    Listener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        listening_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                     ::listen(socket_, 8) == 0 &&
                     ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(socket_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool listening() const { return listening_; }
    int port() const { return port_; }

private:
    int socket_ = -1;
    bool listening_ = false;
    int port_ = 0;
};

struct Asked {
    bool x = false;
    bool wayland = false;
};

}  // namespace

class DisplayPlatformTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder;
    // An X display number with an abstract socket, and one with none.
    int abstractDisplay = 0;
    int absentDisplay = 0;
    // An X display number whose TCP port listens.
    int tcpDisplay = 0;
    std::string socketPath;
    std::vector<std::unique_ptr<Listener>> listeners;

    void listen(std::unique_ptr<Listener> listener) {
        QVERIFY(listener->listening());
        listeners.push_back(std::move(listener));
    }

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        // Numbers no real server uses, different from run to run.
        abstractDisplay = 30000 + int(::getpid() % 20000);
        absentDisplay = abstractDisplay + 1;
        listen(
            std::make_unique<Listener>("/tmp/.X11-unix/X" + std::to_string(abstractDisplay), true));
        auto tcp = std::make_unique<Listener>();
        tcpDisplay = tcp->port() - 6000;
        QVERIFY(tcpDisplay > 0);
        listen(std::move(tcp));
        socketPath = folder.filePath(QStringLiteral("X-socket")).toStdString();
        listen(std::make_unique<Listener>(socketPath, false));
        listen(std::make_unique<Listener>(
            folder.filePath(QStringLiteral("wayland-vantrigo")).toStdString(), false));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("session")));
        listen(std::make_unique<Listener>(
            folder.filePath(QStringLiteral("session/wayland-0")).toStdString(), false));
    }

    // DISPLAY as libxcb reads it: {a} has a local socket, {t} a TCP port
    // only, {n} nothing; {p} is the path of a socket.
    void xDisplayNames_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("reachable");
        // clang-format off
        QTest::newRow("local")                    << ":{a}" << true;
        QTest::newRow("local, a screen")          << ":{a}.0" << true;
        QTest::newRow("the host unix")            << "unix:{a}" << true;
        QTest::newRow("the protocol unix")        << "unix/:{a}" << true;
        QTest::newRow("an unknown protocol")      << "decnet/:{a}" << false;
        QTest::newRow("local, not there")         << ":{n}" << false;
        QTest::newRow("a host over TCP")          << "localhost:{t}" << true;
        QTest::newRow("an address over TCP")      << "127.0.0.1:{t}.0" << true;
        QTest::newRow("the protocol tcp")         << "tcp/localhost:{t}" << true;
        QTest::newRow("the protocol inet")        << "inet/127.0.0.1:{t}" << true;
        QTest::newRow("local, then TCP")          << ":{t}" << true;
        QTest::newRow("unix asked, TCP only")     << "unix/:{t}" << false;
        QTest::newRow("a host, not there")        << "localhost:{n}" << false;
        QTest::newRow("a socket path")            << "{p}" << true;
        QTest::newRow("a socket path, a screen")  << "{p}.0" << true;
        QTest::newRow("unix: and a socket path")  << "unix:{p}" << true;
        QTest::newRow("a path of no socket")      << "{p}x" << false;
        QTest::newRow("empty")                    << "" << false;
        QTest::newRow("no colon")                 << "nonsense" << false;
        QTest::newRow("no number")                << ":" << false;
        QTest::newRow("a letter for the number")  << ":x" << false;
        QTest::newRow("a letter for the screen")  << ":{a}.x" << false;
        QTest::newRow("beyond the ports")         << "localhost:70000" << false;
        // clang-format on
    }
    void xDisplayNames() {
        QFETCH(QString, display);
        QFETCH(bool, reachable);
        display.replace(QStringLiteral("{a}"), QString::number(abstractDisplay))
            .replace(QStringLiteral("{n}"), QString::number(absentDisplay))
            .replace(QStringLiteral("{t}"), QString::number(tcpDisplay))
            .replace(QStringLiteral("{p}"), QString::fromStdString(socketPath));
        QCOMPARE(canReachXServer(display.toStdString()), reachable);
    }

    // Where libwayland connects: {f} is this test's folder, which holds the
    // socket wayland-vantrigo, and a folder "session" with wayland-0.
    void waylandSockets_data() {
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("waylandSocket");
        QTest::addColumn<QString>("runtimeDir");
        QTest::addColumn<bool>("reachable");
        // clang-format off
        QTest::newRow("a name in the runtime folder") << "wayland-vantrigo" << "" << "{f}" << true;
        QTest::newRow("no name: wayland-0")           << "" << "" << "{f}/session" << true;
        QTest::newRow("no name, no wayland-0")        << "" << "" << "{f}" << false;
        QTest::newRow("a name not there")             << "wayland-none" << "" << "{f}" << false;
        QTest::newRow("a name, no runtime folder")    << "wayland-vantrigo" << "" << "" << false;
        QTest::newRow("a path")                       << "{f}/wayland-vantrigo" << "" << "" << true;
        QTest::newRow("a path not there")             << "{f}/wayland-none" << "" << "{f}" << false;
        QTest::newRow("a handed-down connection")     << "" << "5" << "" << true;
        // clang-format on
    }
    void waylandSockets() {
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, waylandSocket);
        QFETCH(QString, runtimeDir);
        QFETCH(bool, reachable);
        DisplayEnvironment environment;
        environment.waylandDisplay =
            waylandDisplay.replace(QStringLiteral("{f}"), folder.path()).toStdString();
        environment.waylandSocket = waylandSocket.toStdString();
        environment.runtimeDir =
            runtimeDir.replace(QStringLiteral("{f}"), folder.path()).toStdString();
        QCOMPARE(canReachCompositor(environment), reachable);
    }

    // The platforms asked for (QT_QPA_PLATFORM) against the displays there:
    // whether the program starts Qt, the platform it asks for, and which
    // displays it had to try.
    void platformChoice_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("xThere");
        QTest::addColumn<bool>("waylandThere");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("tried");  // x, w, both or none
        // clang-format off
        QTest::newRow("none asked, X there")        << "" << true << true << true << "" << "x";
        QTest::newRow("none asked, Wayland only")   << "" << false << true << true << "wayland" << "both";
        QTest::newRow("none asked, none there")     << "" << false << false << false << "" << "both";
        QTest::newRow("X asked, there")             << "xcb" << true << false << true << "" << "x";
        QTest::newRow("X asked, not there")         << "xcb" << false << true << false << "" << "x";
        QTest::newRow("X with options")             << "xcb:nograb" << false << true << false << "" << "x";
        QTest::newRow("Wayland asked, X only")      << "wayland" << true << false << false << "" << "w";
        QTest::newRow("Wayland's EGL, there")       << "wayland-egl" << false << true << true << "" << "w";
        QTest::newRow("Wayland then X, X only")     << "wayland;xcb" << true << false << true << "" << "both";
        QTest::newRow("Wayland then X, Wayland")    << "wayland;xcb" << false << true << true << "" << "w";
        QTest::newRow("X twice, not there")         << "xcb;xcb" << false << false << false << "" << "x";
        QTest::newRow("offscreen")                  << "offscreen" << false << false << true << "" << "none";
        QTest::newRow("an unknown platform")        << "bogus" << false << false << true << "" << "none";
        QTest::newRow("X, then one Qt judges")      << "xcb;eglfs" << false << false << true << "" << "x";
        // clang-format on
    }
    void platformChoice() {
        QFETCH(QString, asked);
        QFETCH(bool, xThere);
        QFETCH(bool, waylandThere);
        QFETCH(bool, reachable);
        QFETCH(QString, platform);
        QFETCH(QString, tried);
        DisplayEnvironment environment;
        environment.platform = asked.toStdString();
        Asked triedKinds;
        int asks = 0;
        const PlatformChoice choice = choosePlatform(environment, [&](DisplayKind kind) {
            ++asks;
            (kind == DisplayKind::X ? triedKinds.x : triedKinds.wayland) = true;
            return kind == DisplayKind::X ? xThere : waylandThere;
        });
        QCOMPARE(choice.reachable, reachable);
        QCOMPARE(QString::fromStdString(choice.platform), platform);
        const QString triedNow = triedKinds.x && triedKinds.wayland ? QStringLiteral("both")
                                 : triedKinds.x                     ? QStringLiteral("x")
                                 : triedKinds.wayland               ? QStringLiteral("w")
                                                                    : QStringLiteral("none");
        QCOMPARE(triedNow, tried);
        QCOMPARE(asks, int(triedKinds.x) + int(triedKinds.wayland));  // once per kind at most
    }

    void theOneLine_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("nothing set")  << "" << "" << "" << "vantrigo: cannot connect to a display (DISPLAY=, WAYLAND_DISPLAY=)";
        QTest::newRow("both set")     << "" << ":3" << "wayland-1" << "vantrigo: cannot connect to a display (DISPLAY=:3, WAYLAND_DISPLAY=wayland-1)";
        QTest::newRow("a platform")   << "wayland;xcb" << ":3" << "" << "vantrigo: cannot connect to a display (QT_QPA_PLATFORM=wayland;xcb, DISPLAY=:3, WAYLAND_DISPLAY=)";
        // clang-format on
    }
    void theOneLine() {
        QFETCH(QString, asked);
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, line);
        DisplayEnvironment environment;
        environment.platform = asked.toStdString();
        environment.xDisplay = display.toStdString();
        environment.waylandDisplay = waylandDisplay.toStdString();
        QCOMPARE(QString::fromStdString(unreachableDisplayMessage(environment)), line);
    }
};

QTEST_GUILESS_MAIN(DisplayPlatformTest)
#include "display_platform_test.moc"
