# The Wine side of the installer's tests: the installer, the prefix they
# install into, what they read from it, the installer's windows and the
# languages Windows speaks. Sourced, not run, after checks.sh, by a test that
# has set `state` (its own folder, made here); then start_installer_prefix
# WINE_STATE starts the prefix.
#
# The prefix is made once, with the settings of the other tests' prefix, and
# kept; the installer's tests share it, one at a time. A run that stopped
# half-way may have left the program in it: then it is made again, so that
# every test starts from a Windows that never saw the program.
#
# The environment names CPack and the build's CPack configuration
# (VANTRIGO_CPACK, VANTRIGO_CPACK_CONFIG), Wine (VANTRIGO_WINE), the vendor
# (VANTRIGO_VENDOR), and for the installer's windows the probe that reads
# them (VANTRIGO_INSTALLER_PROBE) and NSIS's own folder with its texts
# (VANTRIGO_NSIS_DIR).

: "${VANTRIGO_CPACK:?}" "${VANTRIGO_CPACK_CONFIG:?}" "${VANTRIGO_WINE:?}" "${VANTRIGO_VENDOR:?}"
mkdir -p "$state"
state=$(cd "$state" && pwd)

# make_installer NAME [CPACK_ARGUMENT...]: makes the installer with CPack into
# the folder NAME of the test's and prints its path.
make_installer() {
    local name=$1
    shift
    make_package NSIS "$VANTRIGO_CPACK" "$VANTRIGO_CPACK_CONFIG" "$state/$name" "$@"
}
installer_prefix_scripts=${VANTRIGO_WINE_SCRIPTS:?}

folder='C:\Program Files\Vantrigo'
menu_relative='ProgramData/Microsoft/Windows/Start Menu/Programs/Vantrigo'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrigo'
vendor_key="HKLM\\Software\\$VANTRIGO_VENDOR"
# NSIS reads /D= and _?= from the raw command line, up to its end, and takes
# no quotes; Wine quotes an argument with a space in it. So a path with
# spaces goes as separate words, which Wine joins with single spaces.
read -r -a folder_words <<<"$folder"

# start_installer_prefix WINE_STATE: the prefix in WINE_STATE, clean, with a
# server of its own and Wine's services for the whole test, ended on the way
# out whatever happens, with every program of the test still running.
start_installer_prefix() {
    wine_state=$1
    source "$installer_prefix_scripts/wine_env.sh" "$wine_state"
    folder_unix=$WINEPREFIX/drive_c/Program\ Files/Vantrigo
    menu=$WINEPREFIX/drive_c/$menu_relative
    "$installer_prefix_scripts/wine_prefix.sh" stop "$wine_state" >/dev/null 2>&1
    if program_traces; then
        echo "     an earlier run left the program in the prefix: making it again"
        rm -f "$wine_state/prefix.stamp"
    fi
    trap '"$installer_prefix_scripts/wine_prefix.sh" stop "$wine_state" >/dev/null 2>&1' EXIT
    "$installer_prefix_scripts/wine_prefix.sh" start "$wine_state" "$DISPLAY" >"$state/prefix.log" 2>&1 ||
        { cat "$state/prefix.log" >&2; give_up "the test's Wine prefix could not be started"; }
}

program_traces() {
    [ -d "$WINEPREFIX" ] || return 1
    find "$WINEPREFIX/drive_c" -iname '*vantrigo*' | grep -q . ||
        grep -q -i -e vantrigo -e "$VANTRIGO_VENDOR" "$WINEPREFIX"/*.reg 2>/dev/null
}

# Runs a Windows program in the prefix and prints its output without the CRs;
# its status is the program's. Through a file: Wine's background processes
# must not hold a pipe of ours.
wine_run() {
    local status=0
    "$VANTRIGO_WINE" "$@" </dev/null >"$state/wine.out" 2>&1 || status=$?
    tr -d '\r' <"$state/wine.out"
    return "$status"
}

# The value of a registry key's entry (its default value without a name), or
# nothing when there is none.
reg_value() {
    local which=(/v "$2") name=$2
    [ -n "$name" ] || { which=(/ve); name='(Default)'; }
    wine_run reg query "$1" "${which[@]}" 2>/dev/null |
        awk -v name="$name" '$1 == name && $2 ~ /^REG_/ { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}
has_key() { wine_run reg query "$1" >/dev/null 2>&1; }

# Every line of the registry (the machine's, both views, and the users') that
# names the program or its vendor.
registry_mentions() {
    local root
    for root in HKLM HKU; do
        rm -f "$state/$root.reg"
        wine_run reg export "$root" "$(windows_path "$state/$root.reg")" /y >/dev/null ||
            echo "reg export $root failed"
        iconv -f UTF-16LE -t UTF-8 "$state/$root.reg" | tr -d '\r' | grep -i -e vantrigo -e "$VANTRIGO_VENDOR"
    done
}

# silent_install INSTALLER: installs silently and says how long it took; its
# status is the installer's.
silent_install() {
    local started status=0
    started=$(date +%s%N)
    wine_run "$1" /S >/dev/null || status=$?
    echo "     silent install: $((($(date +%s%N) - started) / 1000000)) ms"
    return "$status"
}

# silent_uninstall: the installed uninstaller, silent and synchronous: _?=
# keeps it from copying itself to the temporary folder and returning before
# the work is done, and leaves it in the folder, which it cannot delete.
silent_uninstall() {
    local started status=0
    started=$(date +%s%N)
    wine_run "$folder\\Uninstall.exe" /S "_?=${folder_words[0]}" "${folder_words[@]:1}" >/dev/null ||
        status=$?
    echo "     silent uninstall: $((($(date +%s%N) - started) / 1000000)) ms"
    return "$status"
}

# check_removed HOW LEFT: nothing of the installation is left but the files
# LEFT in its folder.
check_removed() {
    local how=$1 left=$2
    expect "$how: the folder holds" "$(files_in "$folder_unix" 2>/dev/null)" "$left"
    [ -e "$menu" ] && fail "$how: the Start menu's Vantrigo folder is left" ||
        pass "$how: the Start-menu entries are gone"
    has_key "$uninstall_key" && fail "$how: the uninstall entry is left" ||
        pass "$how: the uninstall entry is gone"
    has_key "$vendor_key" && fail "$how: the vendor's key is left" ||
        pass "$how: the vendor's key is gone"
}

# Nothing of the program anywhere: no file or folder in the prefix or its
# private HOME (Wine would put menu entries for the shortcuts there if it were
# let), no registry key or value.
check_nothing_left() {
    expect "no file or folder in the prefix or its HOME is named after the program" \
        "$(find "$WINEPREFIX/drive_c" "$HOME" -iname '*vantrigo*' | sed "s|^$wine_state/||")" ""
    expect "no registry key or value names the program or its vendor" "$(registry_mentions)" ""
}

# ---- languages ------------------------------------------------------------------

source "$installer_prefix_scripts/wine_locale.sh"

# in_locale LOCALE COMMAND...: runs the command in that locale, e.g. zh_CN.UTF-8
# (wine_locale.sh), with the locales made beside the test's folder.
in_locale() { wine_in_locale "$state/../locales" "$@"; }

# ---- the installer's windows ----------------------------------------------------

# NSIS's own text NAME in LANGUAGE (the name of its language file in
# VANTRIGO_NSIS_DIR), for this installer.
nsis_text() {
    sed -n "s/^ *\${LangFileString} $2 \"\\(.*\\)\"\\r\\?\$/\\1/p" \
        "$VANTRIGO_NSIS_DIR/Contrib/Language files/$1.nsh" | sed 's/\$(^NameDA)/Vantrigo/g; s/\$(^Name)/Vantrigo/g'
}

# The texts of the visible windows titled TITLE (and spaces after it), one
# per line: the title's, then each control's as CLASS TEXT.
window_texts() {
    wine_run "$VANTRIGO_INSTALLER_PROBE" windows |
        awk -v title="$1" '/^window / { t = substr($0, 8); sub(/ +$/, "", t); shown = t == title }
                           shown { sub(/^(window|control) /, ""); print }'
}

# fail_showing TITLE MESSAGE: the check fails, and the texts of the windows
# titled TITLE go to standard error to show what was there instead.
fail_showing() {
    fail "$2"
    window_texts "$1" >&2
}

# await_text TITLE TEXT [OLD...]: waits up to 30 s for a window titled TITLE
# (and spaces after it) with a control showing TEXT, other than the X windows
# OLD; prints its X id.
await_text() {
    local title=$1 text=$2 window
    shift 2
    local others=(none "$@")
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "^$title *\$" 2>/dev/null |
            grep -v -x -F "${others[@]/#/-e}" | tail -n 1)
        if [ -n "$window" ] && window_texts "$title" | grep -q -x -F "Static $text"; then
            echo "$window"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# press WINDOW KEY: the key in that window, raised first.
press() {
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool key "$2"
}

# ---- the program in the background ------------------------------------------------

# start_program NAME PROGRAM: starts the Windows program PROGRAM in the
# background and waits for its window; sets program_window and program_pid.
# program_status NAME then prints its exit status once it ended.
start_program() {
    local name=$1 program=$2
    release_keys
    rm -f "$state/$name.status"
    ("$VANTRIGO_WINE" "$program" </dev/null >"$state/$name.log" 2>&1
     echo "$?" >"$state/$name.status") &
    program_window=$(await_window) || { cat "$state/$name.log" >&2; give_up "$program shows no window"; }
    program_pid=$(window_pid "$program_window")
}

# The exit status of the program started as NAME, once it ended (waiting up
# to 10 s for that), else "running".
program_status() {
    for _ in $(seq 100); do
        [ -s "$state/$1.status" ] && { cat "$state/$1.status"; return 0; }
        sleep 0.1
    done
    echo running
}
