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

# Closes the window with Alt+F4, as a user does, and waits up to 10 s for the
# process to end. The window is activated first, or the keys would go to
# whatever had the focus; only then is Alt pressed, and released at once
# after, so that no key stays down for the next window.
close_with_alt_f4() {
    local window=$1 pid=$2
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool key alt+F4
    xdotool keyup Alt_L F4 2>/dev/null
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}
