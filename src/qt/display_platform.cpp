#include "qt/display_platform.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vantrigo::qt {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// libwayland-client's messages go to standard error as its own handler
// writes them, but for those of our probe: a compositor not there is no
// news, and the line that XDG_RUNTIME_DIR is not set would be alarming.
bool waylandProbing = false;

extern "C" void writeWaylandMessage(const char* format, va_list arguments) {
    if (!waylandProbing) std::vfprintf(stderr, format, arguments);
}

std::optional<DisplayKind> kindOf(std::string_view platform) {
    platform = platform.substr(0, platform.find(':'));  // "name:option=value,..."
    if (platform == "xcb") return DisplayKind::X;
    if (platform.starts_with("wayland")) return DisplayKind::Wayland;  // -egl, -brcm, ...
    return std::nullopt;
}

// What Qt tries when QT_QPA_PLATFORM is unset: X, or in a Wayland session
// Wayland and then X. Wayland after X is ours: where X is not there, Qt
// outside a Wayland session would not try a compositor that is.
std::string_view platformsTried(const DisplayEnvironment& environment) {
    if (!environment.platform.empty()) return environment.platform;
    return environment.sessionType == "wayland" ? "wayland;xcb" : "xcb;wayland";
}

}  // namespace

DisplayEnvironment DisplayEnvironment::ofThisProcess() {
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
            variable("XDG_SESSION_TYPE")};
}

bool canReachXServer(std::string_view display) {
    const std::string name(display);
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

bool canReachCompositor() {
    if (!variable("WAYLAND_SOCKET").empty()) return true;
    wl_log_set_handler_client(writeWaylandMessage);
    waylandProbing = true;
    wl_display* display = wl_display_connect(nullptr);
    waylandProbing = false;
    if (display == nullptr) return false;
    wl_display_disconnect(display);
    return true;
}

PlatformChoice choosePlatform(const DisplayEnvironment& environment,
                              const std::function<bool(DisplayKind)>& reach) {
    std::array<std::optional<bool>, 2> reached;
    const auto reachable = [&](DisplayKind kind) {
        std::optional<bool>& known = reached[static_cast<std::size_t>(kind)];
        if (!known) known = reach(kind);
        return *known;
    };
    std::string_view platforms = platformsTried(environment);
    bool passedOver = false;
    while (true) {
        const auto end = platforms.find(';');
        const std::optional<DisplayKind> kind = kindOf(platforms.substr(0, end));
        if (!kind || reachable(*kind)) {
            // Qt's own choice, or the user's list, as it stands when it
            // starts with what is there.
            if (!passedOver) return {true, {}};
            return {true, std::string(platforms)};
        }
        passedOver = true;
        if (end == std::string_view::npos) return {false, {}};
        platforms.remove_prefix(end + 1);
    }
}

PlatformChoice choosePlatform(const DisplayEnvironment& environment) {
    return choosePlatform(environment, [&environment](DisplayKind kind) {
        return kind == DisplayKind::X ? canReachXServer(environment.xDisplay)
                                      : canReachCompositor();
    });
}

std::string unreachableDisplayMessage(const DisplayEnvironment& environment) {
    std::string line = "vantrigo: cannot connect to a display (";
    if (!environment.platform.empty()) line += "QT_QPA_PLATFORM=" + environment.platform + ", ";
    return line + "DISPLAY=" + environment.xDisplay +
           ", WAYLAND_DISPLAY=" + environment.waylandDisplay + ")";
}

}  // namespace vantrigo::qt
