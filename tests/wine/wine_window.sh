# The program's window under Wine, found and closed as a user would: by its
# title and with Alt+F4. Sourced, not run.

readonly window_title='Vantrigo－BY：Tolvasen'

# A key left down by an interrupted run would reach the next window.
release_keys() { xdotool keyup Alt_L Alt_R F4 Return Shift_L Control_L 2>/dev/null || true; }

# Waits up to 30 s for the window with the program's title; prints its id.
await_window() {
    local window
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "^$window_title\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to 3 s for the X keyboard focus to be on the window.
await_focus() {
    local window=$1
    for _ in $(seq 30); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to $2 tenths of a second for process $1 to end.
await_end() {
    for _ in $(seq "$2"); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Closes the window with Alt+F4, as a user does, and waits up to 15 s for the
# process to end. The window is activated first, or the keys would go to
# whatever had the focus, and the keys wait for the keyboard focus, which
# follows the activation a moment later; Alt is released at once after, so
# that no key stays down for the next window. A user whose first Alt+F4 was
# lost presses it again, and so does this, saying so.
close_with_alt_f4() {
    local window=$1 pid=$2 attempt
    for attempt in 1 2; do
        xdotool windowactivate --sync "$window" 2>/dev/null
        await_focus "$window" || echo "wine_window.sh: window $window did not get the keyboard focus" >&2
        xdotool key alt+F4
        xdotool keyup Alt_L F4 2>/dev/null
        await_end "$pid" 50 && return 0
        # A window already gone is ending; another press would reach another.
        xdotool getwindowname "$window" >/dev/null 2>&1 || break
        [ "$attempt" = 1 ] && echo "wine_window.sh: the program still ran 5 s after Alt+F4; pressing it again" >&2
    done
    await_end "$pid" 50
}
