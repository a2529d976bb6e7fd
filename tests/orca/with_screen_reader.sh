#!/usr/bin/env bash
# Runs COMMAND on a throw-away desktop with a screen reader listening: Xvfb on
# a free display, a private D-Bus session bus, the AT-SPI bus, openbox, and
# Orca writing its debug log (whose "SPEECH OUTPUT:" lines are what it says).
#
#   with_screen_reader.sh [-o ORCA_DEBUG_FILE] [-w WORKDIR] -- COMMAND [ARG...]
#
# COMMAND sees DISPLAY, DBUS_SESSION_BUS_ADDRESS, HOME (with an .asoundrc
# that sends sound to the null device) and ORCA_DEBUG_FILE. The exit status
# is COMMAND's, or 90-96 when the desktop or Orca could not be started.
# Everything started here is stopped on exit.
#
# The run lives in a PID namespace of its own where unshare(1) allows it:
# Orca refuses to start while another Orca of the same user runs (and its
# --replace would kill that one), so other runs on the machine must stay
# invisible to it; leaving the namespace also ends whatever is still in it.
# Without a namespace runs take turns through a lock.
set -u

log() { printf '[screen reader %6.2fs] %s\n' "$(elapsed)" "$*" >&2; }
elapsed() { awk -v a="$(date +%s.%N)" -v b="$SCREEN_READER_T0" 'BEGIN{printf "%.2f", a-b}'; }
: "${SCREEN_READER_T0:=$(date +%s.%N)}"
export SCREEN_READER_T0

debug_file=""
workdir=""
while [ $# -gt 0 ]; do
    case "$1" in
        -o) debug_file=$2; shift 2 ;;
        -w) workdir=$2; shift 2 ;;
        --) shift; break ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [-o DEBUG_FILE] [-w WORKDIR] -- COMMAND [ARG...]" >&2; exit 2; }

self=$(readlink -f "$0")
if [ -z "${ORCA_SCREEN_READER_INNER:-}" ]; then
    export ORCA_SCREEN_READER_INNER=1
    args=()
    [ -n "$debug_file" ] && args+=(-o "$(readlink -f "$debug_file")")
    [ -n "$workdir" ] && args+=(-w "$(readlink -f "$workdir")")
    if [ -z "${SCREEN_READER_NO_NS:-}" ] \
        && unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
        # unshare blocks TERM/INT while it waits, so pass them on to the
        # namespace's first process (which then cleans up); if unshare itself
        # is killed, --kill-child sends that process TERM.
        unshare --pid --fork --mount-proc --kill-child=SIGTERM \
            "$self" "${args[@]}" -- "$@" &
        ns=$!
        forward() {
            local inner
            inner=$(cat "/proc/$ns/task/$ns/children" 2>/dev/null)
            if [ -n "$inner" ]; then kill -TERM $inner 2>/dev/null; else kill -KILL "$ns" 2>/dev/null; fi
        }
        trap forward TERM INT HUP
        while :; do
            wait "$ns"; rc=$?
            kill -0 "$ns" 2>/dev/null || exit "$rc"
        done
    fi
    log "no PID namespace: runs are serialised, and any other Orca of this user blocks"
    export ORCA_SCREEN_READER_INNER=flat
    exec {lockfd}>/tmp/vantrigo-screen-reader.lock
    flock -w 600 "$lockfd" || { echo "another harness run holds the lock" >&2; exit 90; }
fi

for tool in Xvfb openbox dbus-daemon xprop xdotool orca gdbus awk; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 91; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "missing $launcher (at-spi2-core)" >&2; exit 91; }

own_workdir=0
if [ -z "$workdir" ]; then
    workdir=$(mktemp -d /tmp/vantrigo-screen-reader.XXXXXX)
    own_workdir=1
fi
mkdir -p "$workdir"/{run,config,data,cache,home,orca-prefs}
chmod 700 "$workdir/run"
[ -n "$debug_file" ] || debug_file="$workdir/orca-debug.log"
: >"$debug_file"

pids=()
cmd_pid=
start() { # start LOGFILE COMMAND... : run in background, remember its pid
    local out=$1; shift
    "$@" >"$out" 2>&1 &
    pids+=($!)
    disown $!
}
cleanup() {
    local rc=$?
    trap - EXIT INT TERM HUP
    # Newest first, one at a time: Orca deregisters its AT-SPI listeners on
    # SIGTERM and hangs (then gets killed) if the buses are already gone.
    # Orca's Python handler for SIGTERM only runs when some AT-SPI event wakes
    # it up, so an idle Orca never exits on TERM: give it 2 s, then KILL.
    local i
    [ -n "$cmd_pid" ] && kill -TERM "$cmd_pid" 2>/dev/null
    for ((i=${#pids[@]}-1; i>=0; i--)); do
        kill -TERM "${pids[i]}" 2>/dev/null || continue
        for _ in $(seq 20); do
            kill -0 "${pids[i]}" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "${pids[i]}" 2>/dev/null
        [ -n "${SCREEN_READER_VERBOSE:-}" ] && log "stopped ${pids[i]}"
    done
    if [ "$ORCA_SCREEN_READER_INNER" = flat ]; then
        # Services that D-Bus activated on our private buses (AT-SPI
        # registry, speech-dispatcher, dconf) are not our direct children.
        pkill_ours
    fi
    [ "$own_workdir" = 1 ] && [ -z "${SCREEN_READER_KEEP:-}" ] && rm -rf "$workdir"
    log "cleaned up (exit $rc)"
    exit "$rc"
}
pkill_ours() {
    # Only processes whose environment carries this run's work dir.
    local p
    for p in /proc/[0-9]*; do
        [ "${p#/proc/}" = $$ ] && continue
        if { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$workdir/run"; then
            kill -TERM "${p#/proc/}" 2>/dev/null
        fi
    done
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

wait_for() { # wait_for SECONDS DESCRIPTION COMMAND...  (gives up early
    local limit=$1 what=$2; shift 2          # if the last started process died)
    local deadline; deadline=$(( $(date +%s%N) + limit * 1000000000 ))
    until "$@" >/dev/null 2>&1; do
        if [ "$(date +%s%N)" -gt "$deadline" ]; then
            log "timed out waiting for $what"
            return 1
        fi
        if ! kill -0 "${pids[-1]}" 2>/dev/null; then
            log "gave up waiting for $what: process ${pids[-1]} exited"
            return 1
        fi
        sleep 0.05
    done
    log "ready: $what"
}

export HOME="$workdir/home"
export XDG_RUNTIME_DIR="$workdir/run"
export XDG_CONFIG_HOME="$workdir/config"
export XDG_DATA_HOME="$workdir/data"
export XDG_CACHE_HOME="$workdir/cache"
# Keep GSettings writes (Orca enables toolkit-accessibility) out of the
# user's real dconf database and away from a dconf-service.
export GSETTINGS_BACKEND=memory
export LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY NO_AT_BRIDGE
# No sound card is needed: every ALSA client plays into the null device.
cat >"$HOME/.asoundrc" <<'EOF'
pcm.!default { type null }
EOF

# 1. X server on the first free display number.
exec {dfd}<> <(:)
start "$workdir/xvfb.log" Xvfb -displayfd "$dfd" -screen 0 1280x1024x24 -nolisten tcp -noreset
read -r -t 15 -u "$dfd" dnum || { log "Xvfb did not report a display"; cat "$workdir/xvfb.log" >&2; exit 92; }
exec {dfd}<&-
export DISPLAY=":$dnum"
log "Xvfb on $DISPLAY"

# 2. Private session bus.
exec {bfd}<> <(:)
start "$workdir/dbus.log" dbus-daemon --session --nofork --nopidfile --print-address="$bfd"
read -r -t 15 -u "$bfd" DBUS_SESSION_BUS_ADDRESS || { log "dbus-daemon failed"; exit 93; }
exec {bfd}<&-
export DBUS_SESSION_BUS_ADDRESS
log "session bus $DBUS_SESSION_BUS_ADDRESS"

# 3. AT-SPI bus (launcher owns org.a11y.Bus and runs the a11y dbus-daemon;
#    the registry daemon is D-Bus activated on that bus on first use).
start "$workdir/at-spi.log" "$launcher" --launch-immediately --a11y=1 --screen-reader=1
wait_for 15 "AT-SPI bus" gdbus call --session --dest org.a11y.Bus \
    --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress || exit 94

# 4. Window manager (focus, activation and _NET_ACTIVE_WINDOW need one).
start "$workdir/openbox.log" openbox --sm-disable
wait_for 15 "openbox" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || exit 95

# 5. Orca with fresh preferences: Orca 43 (Debian 12's) writes its defaults
#    there itself and asks nothing. Should an Orca ask its setup questions on
#    an empty folder instead, the wait below gives up: write a settings file
#    (user-settings.conf) into the folder first. Orca runs orca-customizations.py from that folder as it
#    starts: it makes the debug log line-buffered (Orca never flushes it), and
#    turns braille and the speech server off. Orca writes "SPEECH OUTPUT:"
#    lines before it hands the text to a speech server, so the log is the same
#    with or without one.
cat >"$workdir/orca-prefs/orca-customizations.py" <<'EOF'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
import orca.settings
orca.settings.enableBraille = False
orca.settings.speechServerFactory = None
orca.settings.speechFactoryModules = []
EOF
start "$workdir/orca.log" orca --user-prefs "$workdir/orca-prefs" --debug-file "$debug_file"
# Orca is listening once it enters its event loop, which Orca 43 (Debian 12)
# logs as "Starting ATSPI registry." and Orca 48 (Debian 13) as "Starting
# Atspi main event loop".
wait_for 90 "orca" grep -qE "ORCA: Starting (ATSPI registry|Atspi main event loop)" "$debug_file" || {
    echo "FAIL: Orca did not start; what it printed:" >&2
    cat "$workdir/orca.log" >&2
    exit 96; }

export ORCA_DEBUG_FILE="$debug_file"
log "running: $*"
# In the background so that a TERM (e.g. a test timeout) is acted on at once
# instead of after COMMAND ends.
"$@" <&0 &
cmd_pid=$!
wait "$cmd_pid"
