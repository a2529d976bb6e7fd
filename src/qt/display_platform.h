// Which of Qt's display platforms the program starts on, decided before Qt
// connects: whether an X server or a Wayland compositor can be reached at all,
// by a plain connection to its socket, as the client libraries would make it.
// With none to reach, the program says so in one line instead of letting Qt
// fail; every other failure is Qt's to report.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantrigo::qt {

// What the environment says about displays, as Qt and the client libraries
// read it. An unset variable is empty.
struct DisplayEnvironment {
    std::string platform;        // QT_QPA_PLATFORM: Qt platforms to try, separated by ';'
    std::string xDisplay;        // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY; libwayland's default is "wayland-0"
    std::string waylandSocket;   // WAYLAND_SOCKET: a connection handed down by the compositor
    std::string runtimeDir;      // XDG_RUNTIME_DIR, where compositors keep their sockets

    static DisplayEnvironment ofThisProcess();
};

// Whether an X server listens at the display name, in DISPLAY's syntax:
// [protocol/][host]:number[.screen], or the path of a socket. A local display
// is tried at the abstract socket and the socket file of /tmp/.X11-unix, then
// over TCP as libxcb does; a host's over TCP at port 6000 + number. Only the
// connection is made: whether the server accepts us is for Qt to find out.
//   canReachXServer(":0")  canReachXServer("localhost:10.0")  canReachXServer("unix/:1")
bool canReachXServer(std::string_view display);

// Whether a Wayland compositor listens where libwayland would connect: a
// handed-down WAYLAND_SOCKET, or WAYLAND_DISPLAY (an absolute path, or a name
// in XDG_RUNTIME_DIR, which a relative name needs).
bool canReachCompositor(const DisplayEnvironment& environment);

// The kinds of display a Qt platform connects to.
enum class DisplayKind { X, Wayland };

struct PlatformChoice {
    // False: no platform asked for (or, with none asked, neither kind of
    // display) can be reached.
    bool reachable = false;
    // The platform to ask Qt for (QT_QPA_PLATFORM); empty: leave Qt's choice.
    std::string platform;
};

// With QT_QPA_PLATFORM set, Qt tries what it names: reachable unless every
// entry is an X or Wayland platform whose display is not there (Qt judges
// the others). Unset, Qt chooses by itself: X, or Wayland first in a Wayland
// session and X after it. So an X server there leaves Qt's choice; without
// one, a compositor there is asked for, which Qt outside a Wayland session
// would not try. `reach` is asked at most once per kind, and only as needed.
PlatformChoice choosePlatform(const DisplayEnvironment& environment,
                              const std::function<bool(DisplayKind)>& reach);

// The same, with the displays tried for real.
PlatformChoice choosePlatform(const DisplayEnvironment& environment);

// The one line that says no display can be reached, with what the user set.
//   "vantrigo: cannot connect to a display (DISPLAY=:0, WAYLAND_DISPLAY=)"
std::string unreachableDisplayMessage(const DisplayEnvironment& environment);

}  // namespace vantrigo::qt
