#!/usr/bin/env bash
# Starts a Windows program of the build under Wine (through VANTRIGO_WINE_RUN)
# on the X server of the x11_server fixture, waits for its window, closes it
# with Alt+F4 and fails unless the window showed and the program then ended
# with status 0. It times nothing.
#   win32_window_smoke.sh PROGRAM.exe
set -uo pipefail
program=${1:?usage: win32_window_smoke.sh PROGRAM.exe}
: "${VANTRIGO_WINE_RUN:?}"
readonly title='Vantrigo－BY：Tolvasen'

# A key left down by an interrupted run would reach the window.
xdotool keyup Alt_L Alt_R F4 2>/dev/null
"$VANTRIGO_WINE_RUN" "$program" &
runner=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "win32_window_smoke.sh: no window titled $title" >&2
    kill $(pgrep -P "$runner") "$runner" 2>/dev/null
    exit 1
fi
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key alt+F4
xdotool keyup Alt_L F4 2>/dev/null
for _ in $(seq 100); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$runner" 2>/dev/null; then
    echo "win32_window_smoke.sh: the program still runs after Alt+F4" >&2
    kill $(pgrep -P "$runner") "$runner" 2>/dev/null
    exit 1
fi
wait "$runner"
status=$?
echo "window shown and closed; exit status $status"
exit "$status"
