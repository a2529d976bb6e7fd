// Which display platform the program asks Qt for, and whether a display is
// there at all: display names as libxcb reads them, against X servers this
// test plays itself (the server's side of the connection setup, which
// libxcb checks: one that takes the client and one that turns it away, on an
// abstract socket and a TCP port of the loopback address, named by number so
// that no name needs resolving); where libwayland-client
// connects, against sockets the test listens on; and the choice among the
// platforms asked for.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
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
    int socket() const { return socket_; }

private:
    int socket_ = -1;
    bool listening_ = false;
    int port_ = 0;
};

// Reads exactly size bytes, or fails.
bool readAll(int socket, void* data, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(socket, bytes, size);
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::size_t padded(std::size_t size) { return (size + 3) / 4 * 4; }

// The server's side of X's connection setup, in the client's byte order
// (little-endian here, as libxcb on this machine sends it): the client's
// request with its authorisation is read, then the answer written. Taken: a
// server with no screens, which is all libxcb reads of it; turned away: the
// reason a server gives without authorisation.
void answerSetup(int client, bool takes) {
    std::array<unsigned char, 12> request{};
    if (!readAll(client, request.data(), request.size()) || request[0] != 'l') return;
    const std::size_t nameLength = request[6] | (request[7] << 8);
    const std::size_t dataLength = request[8] | (request[9] << 8);
    std::vector<unsigned char> authorisation(padded(nameLength) + padded(dataLength));
    if (!readAll(client, authorisation.data(), authorisation.size())) return;

    std::vector<unsigned char> answer(8);
    answer[2] = 11;  // protocol 11.0
    if (takes) {
        answer[0] = 1;
        answer.resize(8 + 32);  // no vendor, formats or screens
    } else {
        const std::string reason = "No protocol specified\n";
        answer[1] = static_cast<unsigned char>(reason.size());
        answer.insert(answer.end(), reason.begin(), reason.end());
        answer.resize(8 + padded(reason.size()));
    }
    const std::size_t words = (answer.size() - 8) / 4;
    answer[6] = static_cast<unsigned char>(words & 0xff);
    answer[7] = static_cast<unsigned char>(words >> 8);
    [[maybe_unused]] const ssize_t written = ::write(client, answer.data(), answer.size());
}

// Answers the connection setup on each of its listeners until destroyed.
class XServers {
public:
    // A listener whose clients the server takes, or turns away.
    void add(std::unique_ptr<Listener> listener, bool takes) {
        servers_.push_back({std::move(listener), takes});
    }
    void start() {
        thread_ = std::thread([this] { serve(); });
    }
    ~XServers() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    struct Server {
        std::unique_ptr<Listener> listener;
        bool takes = false;
    };

    void serve() {
        std::vector<pollfd> waiting;
        for (const Server& server : servers_)
            waiting.push_back({server.listener->socket(), POLLIN, 0});
        while (!stopping_) {
            if (::poll(waiting.data(), waiting.size(), 50) <= 0) continue;
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                if ((waiting[i].revents & POLLIN) == 0) continue;
                const int client = ::accept4(waiting[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0) continue;
                answerSetup(client, servers_[i].takes);
                ::close(client);
            }
        }
    }

    std::vector<Server> servers_;
    std::thread thread_;
    std::atomic<bool> stopping_ = false;
};

struct Asked {
    bool x = false;
    bool wayland = false;
};

// Sets or, when empty, removes an environment variable.
void setVariable(const char* name, const QString& value) {
    if (value.isEmpty()) {
        qunsetenv(name);
    } else {
        qputenv(name, value.toLocal8Bit());
    }
}

}  // namespace

class DisplayPlatformTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder;
    // X display numbers: one that takes clients, one that turns them away,
    // one with nothing listening, and one with a TCP port only.
    int takingDisplay = 0;
    int refusingDisplay = 0;
    int absentDisplay = 0;
    int tcpDisplay = 0;
    XServers servers;
    std::vector<std::unique_ptr<Listener>> compositors;

    static std::unique_ptr<Listener> listening(std::unique_ptr<Listener> listener) {
        if (!listener->listening()) qFatal("a test socket does not listen");
        return listener;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        // Numbers no real server uses, different from run to run.
        takingDisplay = 30000 + int(::getpid() % 20000);
        refusingDisplay = takingDisplay + 1;
        absentDisplay = takingDisplay + 2;
        const auto xSocket = [](int number) { return "/tmp/.X11-unix/X" + std::to_string(number); };
        servers.add(listening(std::make_unique<Listener>(xSocket(takingDisplay), true)), true);
        servers.add(listening(std::make_unique<Listener>(xSocket(refusingDisplay), true)), false);
        auto tcp = listening(std::make_unique<Listener>());
        tcpDisplay = tcp->port() - 6000;
        QVERIFY(tcpDisplay > 0);
        servers.add(std::move(tcp), true);
        servers.start();

        compositors.push_back(listening(std::make_unique<Listener>(
            folder.filePath(QStringLiteral("wayland-vantrigo")).toStdString(), false)));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("session")));
        compositors.push_back(listening(std::make_unique<Listener>(
            folder.filePath(QStringLiteral("session/wayland-0")).toStdString(), false)));
    }

    // DISPLAY as libxcb reads it: {a} has a local socket whose server takes
    // us, {r} one whose server turns us away, {n} nothing, {t} a TCP port
    // only; {f} is this test's folder.
    void xDisplayNames_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("reachable");
        // clang-format off
        QTest::newRow("local")                    << ":{a}" << true;
        QTest::newRow("local, a screen")          << ":{a}.0" << true;
        // "unix:{a}" has no row: libxcb 1.15 and 1.17 (Debian 12 and 13)
        // read the host "unix" differently, and the program follows its own.
        QTest::newRow("the protocol unix")        << "unix/:{a}" << true;
        QTest::newRow("an unknown protocol")      << "decnet/:{a}" << false;
        QTest::newRow("local, turned away")       << ":{r}" << false;
        QTest::newRow("local, not there")         << ":{n}" << false;
        QTest::newRow("an address over TCP")      << "127.0.0.1:{t}" << true;
        QTest::newRow("an address, a screen")     << "127.0.0.1:{t}.0" << true;
        QTest::newRow("the protocol tcp")         << "tcp/127.0.0.1:{t}" << true;
        QTest::newRow("the protocol inet")        << "inet/127.0.0.1:{t}" << true;
        QTest::newRow("unix asked, TCP only")     << "unix/:{t}" << false;
        QTest::newRow("an address, not there")    << "127.0.0.1:{n}" << false;
        QTest::newRow("a path of no socket")      << "unix:{f}/X-none" << false;
        QTest::newRow("empty")                    << "" << false;
        QTest::newRow("no colon")                 << "nonsense" << false;
        QTest::newRow("no number")                << ":" << false;
        QTest::newRow("a letter for the number")  << ":x" << false;
        QTest::newRow("a letter for the screen")  << ":{a}.x" << false;
        QTest::newRow("beyond the ports")         << "127.0.0.1:70000" << false;
        // clang-format on
    }
    void xDisplayNames() {
        QFETCH(QString, display);
        QFETCH(bool, reachable);
        display.replace(QStringLiteral("{a}"), QString::number(takingDisplay))
            .replace(QStringLiteral("{r}"), QString::number(refusingDisplay))
            .replace(QStringLiteral("{n}"), QString::number(absentDisplay))
            .replace(QStringLiteral("{t}"), QString::number(tcpDisplay))
            .replace(QStringLiteral("{f}"), folder.path());
        QCOMPARE(canReachXServer(display.toStdString()), reachable);
    }

    // Where libwayland connects, from this process's environment: {f} is this
    // test's folder, which holds the socket wayland-vantrigo, and a folder
    // "session" with wayland-0.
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
        QTest::newRow("a path")                       << "{f}/wayland-vantrigo" << "" << "{f}" << true;
        QTest::newRow("a path not there")             << "{f}/wayland-none" << "" << "{f}" << false;
        QTest::newRow("a handed-down connection")     << "" << "5" << "" << true;
        // clang-format on
    }
    void waylandSockets() {
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, waylandSocket);
        QFETCH(QString, runtimeDir);
        QFETCH(bool, reachable);
        setVariable("WAYLAND_DISPLAY",
                    waylandDisplay.replace(QStringLiteral("{f}"), folder.path()));
        setVariable("WAYLAND_SOCKET", waylandSocket);
        setVariable("XDG_RUNTIME_DIR", runtimeDir.replace(QStringLiteral("{f}"), folder.path()));
        QCOMPARE(canReachCompositor(), reachable);
        // The handed-down connection is left for Qt.
        QCOMPARE(qEnvironmentVariable("WAYLAND_SOCKET"), waylandSocket);
    }

    // The platforms asked for (QT_QPA_PLATFORM) in a session of a type
    // (XDG_SESSION_TYPE) against the displays there: whether the program
    // starts Qt, the platform it asks for, and which displays it had to try.
    void platformChoice_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("xThere");
        QTest::addColumn<bool>("waylandThere");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("tried");  // x, w, both or none
        // clang-format off
        QTest::newRow("none asked, X there")         << "" << "" << true << true << true << "" << "x";
        QTest::newRow("none asked, Wayland only")    << "" << "" << false << true << true << "wayland" << "both";
        QTest::newRow("none asked, none there")      << "" << "" << false << false << false << "" << "both";
        QTest::newRow("X session, X there")          << "" << "x11" << true << false << true << "" << "x";
        QTest::newRow("Wayland session, both there") << "" << "wayland" << true << true << true << "" << "w";
        QTest::newRow("Wayland session, X only")     << "" << "wayland" << true << false << true << "xcb" << "both";
        QTest::newRow("Wayland session, none there") << "" << "wayland" << false << false << false << "" << "both";
        QTest::newRow("X asked, there")              << "xcb" << "" << true << false << true << "" << "x";
        QTest::newRow("X asked, not there")          << "xcb" << "" << false << true << false << "" << "x";
        QTest::newRow("X with options")              << "xcb:nograb" << "" << false << true << false << "" << "x";
        QTest::newRow("X asked in a Wayland session") << "xcb" << "wayland" << true << true << true << "" << "x";
        QTest::newRow("Wayland asked, X only")       << "wayland" << "" << true << false << false << "" << "w";
        QTest::newRow("Wayland's EGL, there")        << "wayland-egl" << "" << false << true << true << "" << "w";
        QTest::newRow("Wayland then X, X only")      << "wayland;xcb" << "" << true << false << true << "xcb" << "both";
        QTest::newRow("Wayland then X with options") << "wayland;xcb:nograb" << "" << true << false << true << "xcb:nograb" << "both";
        QTest::newRow("Wayland then X, Wayland")     << "wayland;xcb" << "" << false << true << true << "" << "w";
        QTest::newRow("X twice, not there")          << "xcb;xcb" << "" << false << false << false << "" << "x";
        QTest::newRow("offscreen")                   << "offscreen" << "" << false << false << true << "" << "none";
        QTest::newRow("an unknown platform")         << "bogus" << "" << false << false << true << "" << "none";
        QTest::newRow("X, then one Qt judges")       << "xcb;eglfs" << "" << false << false << true << "eglfs" << "x";
        QTest::newRow("X there, then one Qt judges") << "xcb;eglfs" << "" << true << false << true << "" << "x";
        // clang-format on
    }
    void platformChoice() {
        QFETCH(QString, asked);
        QFETCH(QString, session);
        QFETCH(bool, xThere);
        QFETCH(bool, waylandThere);
        QFETCH(bool, reachable);
        QFETCH(QString, platform);
        QFETCH(QString, tried);
        DisplayEnvironment environment;
        environment.platform = asked.toStdString();
        environment.sessionType = session.toStdString();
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
