#!/usr/bin/env bash
# The Wine side of the tests, for one build tree:
#   wine_prefix.sh ensure STATE_DIR   makes the private prefix once: a new
#       prefix with the settings of prefix.reg and a HOME with asoundrc.in; made
#       again only when those files or Wine change (the stamp records them).
#       With VANTRIGO_WINE_PLAIN=1, the prefix is left as Wine makes it, as a
#       user's is: no font mapping, no audio driver chosen.
#   wine_prefix.sh start STATE_DIR [DISPLAY]   ensure, then a wineserver that
#       stays up, and Wine's services started with it
#   wine_prefix.sh stop STATE_DIR      ends that wineserver and every Wine
#       process of the prefix
# Wine starts background processes (services.exe, winedevice.exe, ...) with
# the first program of a server. Started here, with no output of CTest's held,
# they stay up for the whole run, and each test's program starts in a few
# hundredths of a second instead of seconds.
set -euo pipefail
action=${1:?usage: wine_prefix.sh ensure|start|stop STATE_DIR [DISPLAY]}
state=${2:?usage: wine_prefix.sh ensure|start|stop STATE_DIR [DISPLAY]}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$state"
state=$(cd "$state" && pwd)
source "$here/wine_env.sh" "$state"

plain=${VANTRIGO_WINE_PLAIN:-0}

stamp_of_inputs() {
    "$VANTRIGO_WINE" --version
    if [ "$plain" = 1 ]; then echo "as Wine makes it"; else sha256sum <"$here/prefix.reg"; fi
    sha256sum <"$here/asoundrc.in"
}

make_prefix() {
    local started ended
    started=$(date +%s%N)
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX" "$HOME" "$state/prefix.stamp"
    mkdir -p "$HOME/sound"
    sed "s|@SOUND_FALLBACK@|$HOME/sound/played.raw|" "$here/asoundrc.in" >"$HOME/.asoundrc"
    # Without a 32-bit Wine it reports a missing syswow64 rundll32: harmless.
    wineboot --init </dev/null >"$state/prefix.log" 2>&1
    # wineboot returns before the prefix is written out.
    wineserver -w
    if [ "$plain" != 1 ]; then
        # regedit reads a file without a byte order mark in the ANSI code page,
        # which would garble "宋体": give it UTF-16 with one.
        local reg=$state/prefix.reg
        { printf '\xff\xfe'; sed 's/$/\r/' "$here/prefix.reg" | iconv -f UTF-8 -t UTF-16LE; } >"$reg"
        "$VANTRIGO_WINE" regedit /S "$(winepath -w "$reg")" </dev/null >>"$state/prefix.log" 2>&1
        wineserver -w
    fi
    ended=$(date +%s%N)
    # On stderr: GoogleTest's discovery, which may be what made it, reads stdout.
    echo "Wine prefix made in $(((ended - started) / 1000000)) ms: $WINEPREFIX" |
        tee -a "$state/prefix.log" >&2
}

# One at a time: tests run in parallel, and each run ensures the prefix. The
# lock goes with the subshell, before any program that could outlive it starts.
ensure() {
    (
        flock 9
        wanted=$(stamp_of_inputs)
        if [ -d "$WINEPREFIX" ] && [ "$(cat "$state/prefix.stamp" 2>/dev/null)" = "$wanted" ]; then
            exit 0
        fi
        make_prefix
        echo "$wanted" >"$state/prefix.stamp"
    ) 9>"$state/prefix.lock"
}

case $action in
    ensure)
        ensure
        ;;
    start)
        ensure
        # A server that a program started by itself ends soon and takes the
        # services with it: replace it by one that stays.
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w
        wineserver -p </dev/null >/dev/null 2>&1
        if [ -n "${3:-}" ]; then export DISPLAY=$3; else unset DISPLAY; fi
        "$VANTRIGO_WINE" wineboot </dev/null >/dev/null 2>&1
        echo "wineserver up for $WINEPREFIX"
        ;;
    stop)
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w
        ;;
    *)
        echo "wine_prefix.sh: unknown action $action" >&2
        exit 2
        ;;
esac
