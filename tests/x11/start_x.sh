#!/usr/bin/env bash
# Starts what a desktop session has, for the end-to-end tests: a virtual X
# server on a free display, a D-Bus session bus and openbox, and returns once
# the window manager runs. Writes into the state directory given:
#   bus                   the DBUS_SESSION_BUS_ADDRESS value
#   display               the DISPLAY value, e.g. ":3" (written last)
#   xvfb.pid, bus.pid, openbox.pid  "PID STARTTIME" of each process, for stop_x.sh
#   xvfb.log, bus.log, openbox.log  their output
set -euo pipefail
state=${1:?usage: start_x.sh STATE_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_processes.sh"

# Generous: the machine may be busy with builds.
readonly wait_tenths=600

mkdir -p "$state"
state=$(cd "$state" && pwd)
# Leftovers of an interrupted run.
"$here/stop_x.sh" "$state"

fail() {
    echo "start_x.sh: $*" >&2
    for log in "$state/xvfb.log" "$state/bus.log" "$state/openbox.log"; do
        [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    "$here/stop_x.sh" "$state" || true
    exit 1
}

# Waits for the process recorded under NAME to write a whole line into FILE,
# as Xvfb and dbus-daemon report on a descriptor they are given, and prints
# it. Fails if PROGRAM ends first or does not write it in time.
#   reported_line FILE NAME PROGRAM WHAT
reported_line() {
    local file=$1 name=$2 program=$3 what=$4 tries reported
    for ((tries = 0; tries < wait_tenths; tries++)); do
        # Complete once the line has its newline.
        reported=$(cat "$file" 2>/dev/null; echo .)
        if [[ "$reported" == *$'\n.' ]]; then
            echo "${reported%$'\n.'}"
            return 0
        fi
        vx_recorded_running "$state" "$name" || fail "$program ended before it gave $what"
        sleep 0.1
    done
    fail "$program did not give $what in time"
}

# Xvfb picks a free display and writes its number to descriptor 3 once it
# accepts connections. Own session, and no descriptor of ours held open, so
# that CTest neither waits for it nor ends it with this script.
rm -f "$state/displayfd"
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$state/displayfd" </dev/null >"$state/xvfb.log" 2>&1 &
vx_record "$state" xvfb $!

number=$(reported_line "$state/displayfd" xvfb Xvfb "a display") || exit 1
[[ "$number" =~ ^[0-9]+$ ]] || fail "Xvfb reported the display \"$number\""
display=":$number"

# The session bus, as a desktop session starts it before its programs: Qt's
# platform and accessibility talk to it as an application starts, and Qt 6.8
# asks the desktop portal on it for its version. It activates services as a
# session's bus does, with the display in their environment. The address is
# complete once its line has its newline.
rm -f "$state/bus"
DISPLAY=$display setsid dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$state/bus" </dev/null >"$state/bus.log" 2>&1 &
vx_record "$state" bus $!
bus=$(reported_line "$state/bus" bus dbus-daemon "its address") || exit 1

# An empty configuration home, so that openbox runs with the system's
# defaults whatever the user's own settings are.
mkdir -p "$state/xdg-config" "$state/xdg-cache"
DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus XDG_CONFIG_HOME="$state/xdg-config" XDG_CACHE_HOME="$state/xdg-cache" \
    setsid openbox --sm-disable </dev/null >"$state/openbox.log" 2>&1 &
vx_record "$state" openbox $!

# The window manager runs once it has announced itself on the root window.
for ((tries = 0; ; tries++)); do
    if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
    fi
    ((tries < wait_tenths)) || fail "openbox did not start in time on $display"
    vx_recorded_running "$state" openbox || fail "openbox ended on $display"
    sleep 0.1
done

echo "$display" >"$state/display.new"
mv "$state/display.new" "$state/display"
echo "X server on $display with openbox and the session bus $bus"
