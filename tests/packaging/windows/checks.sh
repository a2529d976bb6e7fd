# What the checks of the Windows packages share. Sourced, not run, after
# `group` names the check for its lines.

readonly window_title='Vantrigo－BY：Tolvasen'

source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"

# make_package GENERATOR CPACK CPACK_CONFIG DIR: makes the package into DIR
# with CPack and prints its path; gives up unless it made exactly one file.
make_package() {
    local generator=$1 cpack=$2 config=$3 dir=$4 made
    rm -rf "$dir"
    mkdir -p "$dir"
    "$cpack" -G "$generator" --config "$config" -B "$dir" >"$dir/cpack.log" 2>&1 ||
        { cat "$dir/cpack.log" >&2; give_up "cpack -G $generator failed"; }
    made=$(find "$dir" -maxdepth 1 -type f ! -name cpack.log)
    [ "$(echo "$made" | grep -c .)" -eq 1 ] || give_up "cpack -G $generator made no single package: $made"
    echo "$made"
}

# A Unix path as Windows programs under Wine see it: on drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The names of the files in a folder, sorted, on one line.
files_in() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' '); }

# The process of a window: Wine writes its Unix process id into the window.
window_pid() { xdotool getwindowpid "$1" 2>/dev/null; }
# What the process runs, as Windows names it: Wine's loader puts the
# program's Windows path into the command line.
process_program() { tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | head -n 1; }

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

# A key left down by an interrupted run would reach the next window.
release_keys() { xdotool keyup Alt_L Alt_R F4 Return Shift_L Control_L 2>/dev/null || true; }
