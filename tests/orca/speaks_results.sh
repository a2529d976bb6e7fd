#!/usr/bin/env bash
# What a blind user hears: the real program under Orca, driven with xdotool
# as a user would drive it. Runs inside with_screen_reader.sh:
#
#   with_screen_reader.sh -- speaks_results.sh PROGRAM
#
# Each step waits for what Orca must say and then checks everything it said
# since the step began, from the "SPEECH OUTPUT:" lines of its debug log.
set -euo pipefail
program=${1:?usage: speaks_results.sh PROGRAM}
here=$(cd "$(dirname "$0")" && pwd)
log=${ORCA_DEBUG_FILE:?runs inside with_screen_reader.sh}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Orca's utterances after log line MARK, one per line: "echo: TEXT" for the
# echo of a typed or deleted character, "say: TEXT" for everything else.
said_since() { awk -f "$here/orca_speech.awk" -v from="$1" -v kind=1 "$log"; }
spoken_since() { said_since "$1" | sed -n 's/^say: //p'; }
mark() { wc -l <"$log"; }

# Waits until Orca has said a line matching the extended regular expression
# (as a whole utterance) after MARK; false after the timeout in seconds.
wait_said() {
    local from=$1 pattern=$2 timeout=${3:-20} tries
    for ((tries = 0; tries < timeout * 20; tries++)); do
        spoken_since "$from" | grep -Eqx -- "$pattern" && return 0
        sleep 0.05
    done
    return 1
}

# Waits until the log has been quiet for a second: Orca has said all it will.
settle() {
    local size last=-1 quiet=0 tries
    for ((tries = 0; tries < 200 && quiet < 10; tries++)); do
        size=$(stat -c %s "$log")
        if [ "$size" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0 last=$size; fi
        sleep 0.1
    done
}

# The results among what Orca said after MARK: the result line shows decimal
# numbers here. What Orca says of keys, menus and the focus is its own. Orca
# 43 speaks the announcing notification's name as a sentence ("255."); Orca 48
# says "notification" and then the name as it stands ("255"): each result is
# given here as "255.".
results_since() { spoken_since "$1" | sed -nE 's/^(-?[0-9]+)\.?$/\1./p'; }

# Waits until Orca has said the result RESULT ("255.") after MARK; false after
# 20 seconds.
wait_result() {
    local from=$1 result=$2 tries
    for ((tries = 0; tries < 400; tries++)); do
        results_since "$from" | grep -Fqx -- "$result" && return 0
        sleep 0.05
    done
    return 1
}

# Runs one step: KEYS... are xdotool arguments. Then checks that Orca said
# exactly the EXPECTED results, in order: no stale one, and none again when
# the result did not change.
step() {
    local name=$1 expected=$2
    shift 2
    local from
    from=$(mark)
    xdotool "$@"
    if [ -n "$expected" ]; then
        wait_result "$from" "$(tail -n 1 <<<"$expected")" ||
            fail "$name: Orca did not say \"$(tail -n 1 <<<"$expected")\""
    fi
    settle
    local heard
    heard=$(results_since "$from")
    if [ "$heard" != "$expected" ]; then
        fail "$name: Orca said [$(paste -sd '|' <<<"$heard")], not [$(paste -sd '|' <<<"$expected")]"
        said_since "$from" | sed 's/^/    /' >&2
    else
        echo "ok: $name: [$(paste -sd '|' <<<"$heard")]"
    fi
}

# The result line reads "0" for an empty input under HexToDec; each step below
# states what the input then holds.
"$program" </dev/null >"$HOME/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT

window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[ -n "$window" ] || { echo "FAIL: the window did not appear" >&2; exit 1; }
wait_said 0 'Vantrigo－BY：Tolvasen.*' 30 || fail "Orca did not announce the window"
settle

# Into the input box with the mouse; the box is 272 x 24 at (35, 215). Orca
# follows a click silently.
xdotool mousemove --window "$window" 171 227 click 1
settle

step "typing f" "15." type --delay 0 f
step "typing a second f" "255." type --delay 0 f
step "deleting one f" "15." key BackSpace
step "deleting the last f" "0." key BackSpace
step "typing 0: the result stays 0" "" type --delay 0 0
step "typing 1" "1." type --delay 0 1
step "a refused character" "" type --delay 0 g

# Orca takes Insert as its own key, so a user of it pastes from the box's
# context menu: Shift+F10, then P for Paste.
printf 'ff' | xclip -selection clipboard -i 2>/dev/null
step "pasting ff from the context menu" "511." key --delay 300 shift+F10 p

# Eight hexadecimal digits above 7FFFFFFF read as negative; the guard replaces
# them within 100 ms and Orca ends on the replacement, whatever came between.
# The box holds "01ff" now: empty it first, so that all eight fit.
for _ in 1 2 3 4; do xdotool key BackSpace; done
settle
printf 'FFFFFFFF' | xclip -selection clipboard -i 2>/dev/null
from=$(mark)
xdotool key --delay 300 shift+F10 p
wait_result "$from" 2147483647. || fail "the guard's replacement was not announced"
settle
last=$(results_since "$from" | tail -n 1)
[ "$last" = "2147483647." ] || fail "after the guard Orca last said \"$last\", not 2147483647."
echo "ok: the guard's replacement: [$(results_since "$from" | paste -sd '|')]"

# The focus never left the input box: a Backspace still edits it.
step "Backspace after the guard" "134217727." key BackSpace

# Choosing a mode empties the input and the result: nothing to announce, not
# even the empty input's result the line shows for a moment. HexToDec's button
# is 72 x 24 at (32, 16).
step "choosing the checked mode again" "" mousemove --window "$window" 68 28 click 1
xdotool mousemove --window "$window" 171 227 click 1
settle
step "typing 7 after the mode" "7." type --delay 0 7

# Ended as a session ends it, the program ends cleanly.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || { fail "the program ended with status $status"; cat "$HOME/program.log" >&2; }

[ "$failures" -eq 0 ] || { echo "$failures step(s) failed" >&2; exit 1; }
echo "Orca spoke every result"
