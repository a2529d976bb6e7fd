#!/usr/bin/env bash
# Makes the installer with CPack and puts it through what a user does with it,
# under Wine in a prefix of this test's own (on the X server of the x11_server
# fixture): a silent install, the files, the Start-menu entry and the
# uninstall entry it leaves, the program started from its shortcut and closed
# with Alt+F4, an install over the installed program, a silent uninstall, and
# a second install removed the way Windows' list of programs removes it. Then
# nothing of it may be left: no file, folder, shortcut or registry key.
#
#   check_installer.sh STATE_DIR
#
# The environment names CPack and the build's CPack configuration
# (VANTRIGO_CPACK, VANTRIGO_CPACK_CONFIG), the built program and its version
# (VANTRIGO_PROGRAM, VANTRIGO_VERSION), the copyright file the build made
# (VANTRIGO_COPYRIGHT), the vendor (VANTRIGO_VENDOR), the probe that reads
# version resources (VANTRIGO_PROBE), Wine (VANTRIGO_WINE), the Wine
# fixture's scripts (VANTRIGO_WINE_SCRIPTS) and the shell tests' cases
# (VANTRIGO_CHECKS).
set -uo pipefail
group=installer
state=${1:?usage: check_installer.sh STATE_DIR}
: "${VANTRIGO_CPACK:?}" "${VANTRIGO_CPACK_CONFIG:?}" "${VANTRIGO_PROGRAM:?}" "${VANTRIGO_VERSION:?}"
: "${VANTRIGO_COPYRIGHT:?}" "${VANTRIGO_VENDOR:?}" "${VANTRIGO_PROBE:?}" "${VANTRIGO_WINE:?}"
here=$(cd "$(dirname "$0")" && pwd)
wine_scripts=${VANTRIGO_WINE_SCRIPTS:?}
source "$here/checks.sh"
mkdir -p "$state"
state=$(cd "$state" && pwd)

installer=$(make_package NSIS "$VANTRIGO_CPACK" "$VANTRIGO_CPACK_CONFIG" "$state/package") || exit 1
expect "the installer's name" "$(basename "$installer")" "Vantrigo-$VANTRIGO_VERSION-win64.exe"
# The machine field of the PE header, which starts where the DOS header says.
pe_offset=$(od -A n -t u4 -j 60 -N 4 "$installer" | tr -d ' ')
expect "the installer is a 64-bit program (PE machine x86-64)" \
    "$(od -A n -t x2 -j $((pe_offset + 4)) -N 2 "$installer" | tr -d ' ')" 8664

# ---- the prefix -------------------------------------------------------------

# The prefix is made once, with the settings of the other tests' prefix, and
# kept. A run that stopped half-way may have left the program in it: then it
# is made again, so that every run starts from a Windows that never saw it.
wine_state=$state/wine
source "$wine_scripts/wine_env.sh" "$wine_state"
"$wine_scripts/wine_prefix.sh" stop "$wine_state" >/dev/null 2>&1
traces() {
    [ -d "$WINEPREFIX" ] || return 1
    find "$WINEPREFIX/drive_c" -iname '*vantrigo*' | grep -q . ||
        grep -q -i -e vantrigo -e "$VANTRIGO_VENDOR" "$WINEPREFIX"/*.reg 2>/dev/null
}
if traces; then
    echo "     an earlier run left the program in the prefix: making it again"
    rm -f "$wine_state/prefix.stamp"
fi
# A server of this prefix for the whole run, with Wine's services: ended on
# the way out, whatever happens, with the program if it still runs.
program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null
    "$wine_scripts/wine_prefix.sh" stop "$wine_state" >/dev/null 2>&1
}
trap cleanup EXIT
"$wine_scripts/wine_prefix.sh" start "$wine_state" "$DISPLAY" >"$state/prefix.log" 2>&1 ||
    { cat "$state/prefix.log" >&2; give_up "the test's Wine prefix could not be started"; }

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

folder='C:\Program Files\Vantrigo'
folder_unix=$WINEPREFIX/drive_c/Program\ Files/Vantrigo
menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Vantrigo
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrigo'
vendor_key="HKLM\\Software\\$VANTRIGO_VENDOR"
# NSIS reads /D= and _?= from the raw command line, up to its end, and takes
# no quotes; Wine quotes an argument with a space in it. So a path with
# spaces goes as separate words, which Wine joins with single spaces.
read -r -a folder_words <<<"$folder"

expect "the installer's version resource" \
    "$(wine_run "$VANTRIGO_PROBE" --version "$(windows_path "$installer")")" \
    "version $VANTRIGO_VERSION.0 | Vantrigo | Vantrigo Setup"

# ---- install ----------------------------------------------------------------

run_installer() {
    local started status=0
    started=$(date +%s%N)
    wine_run "$installer" /S >/dev/null || status=$?
    echo "     silent install: $((($(date +%s%N) - started) / 1000000)) ms"
    return "$status"
}
run_installer
expect "the silent install succeeds" "$?" 0
[ -d "$folder_unix" ] || give_up "nothing was installed in $folder"
expect "the files in Program Files\\Vantrigo" "$(files_in "$folder_unix")" \
    "Copyright.txt Uninstall.exe vantrigo.exe "
cmp -s "$folder_unix/vantrigo.exe" "$VANTRIGO_PROGRAM" &&
    pass "the installed vantrigo.exe is the one built" ||
    fail "the installed vantrigo.exe differs from the one built"
cmp -s "$folder_unix/Copyright.txt" "$VANTRIGO_COPYRIGHT" &&
    pass "the installed Copyright.txt is the one built" ||
    fail "the installed Copyright.txt differs from the one built"
expect "Copyright.txt says that no licence is granted" \
    "$(grep -c 'none is granted' "$folder_unix/Copyright.txt")" 1
expect "Copyright.txt has Windows' line ends" \
    "$(grep -c $'\r$' "$folder_unix/Copyright.txt")" "$(wc -l <"$folder_unix/Copyright.txt")"
expect "the Start menu's Vantrigo folder" "$(files_in "$menu")" "Uninstall.lnk Vantrigo.lnk "

expect "the uninstall entry's name" "$(reg_value "$uninstall_key" DisplayName)" Vantrigo
expect "its version" "$(reg_value "$uninstall_key" DisplayVersion)" "$VANTRIGO_VERSION"
expect "its publisher" "$(reg_value "$uninstall_key" Publisher)" "$VANTRIGO_VENDOR"
expect "its icon" "$(reg_value "$uninstall_key" DisplayIcon)" "$folder\\vantrigo.exe"
expect "its uninstaller" "$(reg_value "$uninstall_key" UninstallString)" "\"$folder\\Uninstall.exe\""
for name in HelpLink URLInfoAbout Contact; do
    expect "it names no $name" "$(reg_value "$uninstall_key" "$name")" ""
done
has_key 'HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Vantrigo' &&
    fail "the uninstall entry is in the 32-bit registry too" ||
    pass "the uninstall entry is in the 64-bit registry only"
expect "the vendor's key holds the folder" "$(reg_value "$vendor_key\\Vantrigo" "")" "$folder"
# Without them, the check that nothing is left at the end would prove nothing.
expect "the registry names the program while it is installed" \
    "$(registry_mentions | grep -c -e '^\[.*Uninstall\\Vantrigo\]$' -e "^\\[.*\\\\$VANTRIGO_VENDOR\\\\Vantrigo\\]\$")" 2

# ---- the program from its shortcut -----------------------------------------

release_keys
started=$(date +%s%N)
wine_run start /unix "$menu/Vantrigo.lnk" >/dev/null
expect "the shortcut starts" "$?" 0
if window=$(await_window); then
    echo "     window shown $((($(date +%s%N) - started) / 1000000)) ms after the start"
    program_pid=$(window_pid "$window")
    expect "the window is the installed program's" "$(process_program "$program_pid")" \
        "$folder\\vantrigo.exe"
    expect "it runs in its folder" "$(readlink -f "/proc/$program_pid/cwd")" "$(readlink -f "$folder_unix")"
    close_with_alt_f4 "$window" "$program_pid" && pass "Alt+F4 ends it" ||
        fail "the program still runs after Alt+F4"
    program_pid=
else
    fail "the shortcut's program shows no window titled $window_title"
fi

# ---- again over it ----------------------------------------------------------

# The installer finds the installed program and removes it first.
run_installer
expect "installing over the installed program succeeds" "$?" 0
expect "then the same files are there" "$(files_in "$folder_unix")" \
    "Copyright.txt Uninstall.exe vantrigo.exe "
expect "and the same Start-menu entries" "$(files_in "$menu")" "Uninstall.lnk Vantrigo.lnk "
expect "and one uninstall entry" "$(reg_value "$uninstall_key" DisplayName)" Vantrigo

# ---- uninstall ----------------------------------------------------------------

# Nothing of the installation may be left but, with _?=, the uninstaller
# itself, which runs where it lies and so cannot delete itself.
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

# Silent and synchronous: _?= keeps the uninstaller from copying itself to
# the temporary folder and returning before the work is done.
started=$(date +%s%N)
wine_run "$folder\\Uninstall.exe" /S "_?=${folder_words[0]}" "${folder_words[@]:1}" >/dev/null
expect "the silent uninstall succeeds" "$?" 0
echo "     silent uninstall: $((($(date +%s%N) - started) / 1000000)) ms"
check_removed "uninstalled in place" "Uninstall.exe "
rm -f "$folder_unix/Uninstall.exe"
rmdir "$folder_unix" 2>/dev/null

# As Windows' list of programs does it: the uninstall entry's command, which
# copies itself away, returns, and then removes the folder too.
run_installer
expect "installing again succeeds" "$?" 0
uninstall_command=$(reg_value "$uninstall_key" UninstallString)
uninstall_command=${uninstall_command#\"}
wine_run "${uninstall_command%\"}" /S >/dev/null
expect "the uninstall entry's command succeeds" "$?" 0
for _ in $(seq 300); do
    [ -e "$folder_unix" ] || has_key "$uninstall_key" || break
    sleep 0.1
done
[ -e "$folder_unix" ] && fail "as Windows uninstalls: Program Files\\Vantrigo is left" ||
    pass "as Windows uninstalls: Program Files\\Vantrigo is gone"
check_removed "as Windows uninstalls" ""

# ---- nothing left ---------------------------------------------------------------

# The private HOME too: Wine would put menu entries for the shortcuts there
# if it were let.
expect "no file or folder in the prefix or its HOME is named after the program" \
    "$(find "$WINEPREFIX/drive_c" "$HOME" -iname '*vantrigo*' | sed "s|^$wine_state/||")" ""
expect "no registry key or value names the program or its vendor" "$(registry_mentions)" ""

finish_checks
