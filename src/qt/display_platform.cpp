#include "qt/display_platform.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace vantrigo::qt {

namespace {

// Where a local X server listens, as an abstract socket and as a file.
constexpr std::string_view kXSocketFolder = "/tmp/.X11-unix/X";
constexpr int kXTcpPort = 6000;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Connects to the Unix socket at path (in the abstract namespace if asked)
// and hangs up at once.
bool connectsToUnixSocket(std::string_view path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t lead = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    if (path.empty() || lead + path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + lead, path.data(), path.size());
    const auto length = static_cast<socklen_t>(
        abstract ? offsetof(sockaddr_un, sun_path) + lead + path.size() : sizeof address);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(socket);
    return connected;
}

// Connects over TCP to host at port 6000 + number; a host in brackets is an
// IPv6 address, no host is this machine.
bool connectsOverTcp(std::string_view host, int number) {
    if (number < 0 || number > 65535 - kXTcpPort) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    std::string name(host.empty() ? std::string_view("localhost") : host);
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
        hints.ai_family = AF_INET6;
        hints.ai_flags |= AI_NUMERICHOST;
    }
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), std::to_string(kXTcpPort + number).c_str(), &hints, &found) !=
        0) {
        return false;
    }
    bool connected = false;
    for (const addrinfo* each = found; each != nullptr && !connected; each = each->ai_next) {
        const int socket =
            ::socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC, each->ai_protocol);
        if (socket < 0) continue;
        connected = ::connect(socket, each->ai_addr, each->ai_addrlen) == 0;
        ::close(socket);
    }
    ::freeaddrinfo(found);
    return connected;
}

// A number of decimal digits, the whole text.
std::optional<int> wholeNumber(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// The path of a socket, perhaps with a screen number after a dot.
bool connectsToSocketPath(std::string_view path) {
    if (connectsToUnixSocket(path, false)) return true;
    const auto dot = path.rfind('.');
    return dot != std::string_view::npos && wholeNumber(path.substr(dot + 1)) &&
           connectsToUnixSocket(path.substr(0, dot), false);
}

std::optional<DisplayKind> kindOf(std::string_view platform) {
    platform = platform.substr(0, platform.find(':'));  // "name:option=value,..."
    if (platform == "xcb") return DisplayKind::X;
    if (platform.starts_with("wayland")) return DisplayKind::Wayland;  // -egl, -brcm, ...
    return std::nullopt;
}

}  // namespace

DisplayEnvironment DisplayEnvironment::ofThisProcess() {
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
            variable("WAYLAND_SOCKET"), variable("XDG_RUNTIME_DIR")};
}

bool canReachXServer(std::string_view display) {
    std::string_view path = display;
    if (path.starts_with("unix:/")) path.remove_prefix(5);
    if (path.starts_with('/')) return connectsToSocketPath(path);

    std::string_view protocol;
    if (const auto slash = display.rfind('/'); slash != std::string_view::npos) {
        protocol = display.substr(0, slash);
        display.remove_prefix(slash + 1);
    }
    const auto colon = display.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view host = display.substr(0, colon);
    const std::string_view numbers = display.substr(colon + 1);
    const auto dot = numbers.find('.');
    const std::optional<int> number = wholeNumber(numbers.substr(0, dot));
    if (!number || (dot != std::string_view::npos && !wholeNumber(numbers.substr(dot + 1)))) {
        return false;
    }

    if (protocol != "unix" && !host.empty() && host != "unix") {
        const bool tcp =
            protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6";
        return tcp && connectsOverTcp(host, *number);
    }
    if (!protocol.empty() && protocol != "unix") return false;
    const std::string socket = std::string(kXSocketFolder) + std::to_string(*number);
    if (connectsToUnixSocket(socket, true) || connectsToUnixSocket(socket, false)) return true;
    // libxcb tries this machine over TCP when ":n" has no local socket.
    return protocol.empty() && host.empty() && connectsOverTcp({}, *number);
}

bool canReachCompositor(const DisplayEnvironment& environment) {
    // libwayland takes a handed-down connection as it is; Qt says if it is bad.
    if (!environment.waylandSocket.empty()) return true;
    const std::string name =
        environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
    if (name.front() == '/') return connectsToUnixSocket(name, false);
    if (environment.runtimeDir.empty()) return false;
    return connectsToUnixSocket(environment.runtimeDir + '/' + name, false);
}

PlatformChoice choosePlatform(const DisplayEnvironment& environment,
                              const std::function<bool(DisplayKind)>& reach) {
    std::array<std::optional<bool>, 2> reached;
    const auto reachable = [&](DisplayKind kind) {
        std::optional<bool>& known = reached[static_cast<std::size_t>(kind)];
        if (!known) known = reach(kind);
        return *known;
    };
    if (!environment.platform.empty()) {
        std::string_view platforms = environment.platform;
        while (true) {
            const auto end = platforms.find(';');
            const std::optional<DisplayKind> kind = kindOf(platforms.substr(0, end));
            if (!kind || reachable(*kind)) return {true, {}};
            if (end == std::string_view::npos) return {false, {}};
            platforms.remove_prefix(end + 1);
        }
    }
    // Qt's own choice falls back to X by itself where it would try Wayland
    // first; where X is not there, Qt would not try Wayland unless the session
    // says so.
    if (reachable(DisplayKind::X)) return {true, {}};
    if (reachable(DisplayKind::Wayland)) return {true, "wayland"};
    return {false, {}};
}

PlatformChoice choosePlatform(const DisplayEnvironment& environment) {
    return choosePlatform(environment, [&environment](DisplayKind kind) {
        return kind == DisplayKind::X ? canReachXServer(environment.xDisplay)
                                      : canReachCompositor(environment);
    });
}

std::string unreachableDisplayMessage(const DisplayEnvironment& environment) {
    std::string line = "vantrigo: cannot connect to a display (";
    if (!environment.platform.empty()) line += "QT_QPA_PLATFORM=" + environment.platform + ", ";
    return line + "DISPLAY=" + environment.xDisplay +
           ", WAYLAND_DISPLAY=" + environment.waylandDisplay + ")";
}

}  // namespace vantrigo::qt
