// Which of Qt's display platforms the program starts on, decided before Qt
// connects: whether an X server or a Wayland compositor can be reached at all,
// asked of libxcb and libwayland-client, the libraries Qt's own platforms
// connect with. With none to reach, the program says so in one line instead
// of letting Qt fail; a display that is not there is passed over in silence
// where Qt would try it first and warn before falling back; every other
// failure is Qt's to report.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantrigo::qt {

// What the environment says about displays, as Qt reads it. An unset
// variable is empty.
struct DisplayEnvironment {
    std::string platform;        // QT_QPA_PLATFORM: Qt platforms to try, separated by ';'
    std::string xDisplay;        // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE: "wayland" has Qt try Wayland first

    static DisplayEnvironment ofThisProcess();
};

// Whether libxcb connects to an X server at the display name (DISPLAY's
// syntax) and the server takes us, as the connection Qt's xcb platform makes.
//   canReachXServer(":0")  canReachXServer("127.0.0.1:10.0")  canReachXServer("unix/:1")
bool canReachXServer(std::string_view display);

// Whether libwayland-client connects to a compositor where Qt's Wayland
// platform would: WAYLAND_DISPLAY (or wayland-0) in XDG_RUNTIME_DIR of this
// process, or an absolute path. A connection handed down in WAYLAND_SOCKET is
// taken as it is: connecting would use it up before Qt could.
bool canReachCompositor();

// The kinds of display a Qt platform connects to.
enum class DisplayKind { X, Wayland };

struct PlatformChoice {
    // False: no platform asked for (or, with none asked, neither kind of
    // display) can be reached.
    bool reachable = false;
    // The platform to ask Qt for (QT_QPA_PLATFORM); empty: leave Qt's choice.
    std::string platform;
};

// Qt tries the platforms QT_QPA_PLATFORM names, in order; unset, X, or in a
// Wayland session (XDG_SESSION_TYPE) Wayland first and X after it. Whichever
// X or Wayland platform would be tried first without its display there is
// left out, so that Qt neither warns of it nor fails on it: the rest is asked
// for, and with nothing left the choice is unreachable. A platform of another
// kind is Qt's to judge. `reach` is asked at most once per kind, and only as
// needed.
PlatformChoice choosePlatform(const DisplayEnvironment& environment,
                              const std::function<bool(DisplayKind)>& reach);

// The same, with the displays tried for real.
PlatformChoice choosePlatform(const DisplayEnvironment& environment);

// The one line that says no display can be reached, with what the user set.
//   "vantrigo: cannot connect to a display (DISPLAY=:0, WAYLAND_DISPLAY=)"
std::string unreachableDisplayMessage(const DisplayEnvironment& environment);

}  // namespace vantrigo::qt
