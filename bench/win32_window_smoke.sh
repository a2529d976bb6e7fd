#!/usr/bin/env bash
# Starts a Windows program of the build under Wine (through VANTRIGO_WINE_RUN)
# on the X server of the x11_server fixture, waits for its window, closes it
# with Alt+F4 and fails unless the window showed and the program then ended
# with status 0. It times nothing.
#   win32_window_smoke.sh PROGRAM.exe
set -uo pipefail
program=${1:?usage: win32_window_smoke.sh PROGRAM.exe}
: "${VANTRIGO_WINE_RUN:?}"
source "${VANTRIGO_WINE_SCRIPTS:?}/wine_window.sh"

release_keys
"$VANTRIGO_WINE_RUN" "$program" &
runner=$!
if ! window=$(await_window); then
    echo "win32_window_smoke.sh: no window titled $window_title" >&2
    kill $(pgrep -P "$runner") "$runner" 2>/dev/null
    exit 1
fi
if ! close_with_alt_f4 "$window" "$runner"; then
    echo "win32_window_smoke.sh: the program still runs after Alt+F4" >&2
    kill $(pgrep -P "$runner") "$runner" 2>/dev/null
    exit 1
fi
wait "$runner"
status=$?
echo "window shown and closed; exit status $status"
exit "$status"
