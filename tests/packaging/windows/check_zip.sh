#!/usr/bin/env bash
# Makes the ZIP with CPack and uses it as a user does, under Wine on the X
# server of the x11_server fixture: unpacked into a folder of their choosing
# (here one whose name holds a space and Chinese characters, as a download
# folder's may), the program starts from there with nothing installed, closes
# with Alt+F4, and leaves the folder as it found it.
#
#   check_zip.sh STATE_DIR
#
# The environment names CMake, CPack and the build's CPack configuration
# (VANTRIGO_CMAKE, VANTRIGO_CPACK, VANTRIGO_CPACK_CONFIG), the built program
# and its version (VANTRIGO_PROGRAM, VANTRIGO_VERSION), and the script that
# runs Windows programs under the tests' Wine (VANTRIGO_WINE_RUN), and for
# checks.sh the shell tests' cases (VANTRIGO_CHECKS) and the Wine fixture's
# scripts (VANTRIGO_WINE_SCRIPTS).
set -uo pipefail
group=zip
state=${1:?usage: check_zip.sh STATE_DIR}
: "${VANTRIGO_CMAKE:?}" "${VANTRIGO_CPACK:?}" "${VANTRIGO_CPACK_CONFIG:?}"
: "${VANTRIGO_PROGRAM:?}" "${VANTRIGO_VERSION:?}" "${VANTRIGO_WINE_RUN:?}"
source "$(dirname "$0")/checks.sh"
mkdir -p "$state"
state=$(cd "$state" && pwd)

zip=$(make_package ZIP "$VANTRIGO_CPACK" "$VANTRIGO_CPACK_CONFIG" "$state/package") || exit 1
top=Vantrigo-$VANTRIGO_VERSION-win64
expect "the ZIP's name" "$(basename "$zip")" "$top.zip"
expect "it holds one folder with the program and the copyright statement" \
    "$("$VANTRIGO_CMAKE" -E tar tf "$zip" | LC_ALL=C sort | tr '\n' ' ')" \
    "$top/Copyright.txt $top/vantrigo.exe "

downloads="$state/下载 downloads"
rm -rf "$downloads"
mkdir -p "$downloads"
(cd "$downloads" && "$VANTRIGO_CMAKE" -E tar xf "$zip") || give_up "the ZIP cannot be unpacked"
program=$downloads/$top/vantrigo.exe
cmp -s "$program" "$VANTRIGO_PROGRAM" && pass "its vantrigo.exe is the one built" ||
    fail "its vantrigo.exe differs from the one built"
expect "its Copyright.txt says that no licence is granted" \
    "$(grep -c 'none is granted' "$downloads/$top/Copyright.txt")" 1

release_keys
started=$(date +%s%N)
# By its Windows path, as Explorer starts a program that is opened there.
"$VANTRIGO_WINE_RUN" "$(windows_path "$program")" >"$state/program.log" 2>&1 &
runner=$!
if window=$(await_window); then
    echo "     window shown $((($(date +%s%N) - started) / 1000000)) ms after the start"
    pid=$(window_pid "$window")
    expect "the window is the unpacked program's" "$(process_program "$pid")" \
        "$(windows_path "$program")"
    if close_with_alt_f4 "$window" "$pid"; then
        wait "$runner"
        expect "Alt+F4 ends it with status 0" "$?" 0
    else
        fail "the program still runs after Alt+F4"
        kill "$pid" 2>/dev/null
    fi
else
    fail "the unpacked program shows no window titled $window_title"
    cat "$state/program.log" >&2
    # Wine's process of the program, then the script that started it.
    kill $(pgrep -P "$runner") "$runner" 2>/dev/null
fi
expect "the folder holds what was unpacked, and nothing more" \
    "$(files_in "$downloads")" "$top $top/Copyright.txt $top/vantrigo.exe "

finish_checks
