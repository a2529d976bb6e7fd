#!/usr/bin/env bash
# Makes the installer with CPack and puts it through what a user does with it,
# under Wine in the prefix of the installer's tests (on the X server of the
# x11_server fixture): a silent install, the files, the uninstaller's icon,
# the Start-menu entry and the uninstall entry it leaves, the program started from its shortcut and closed
# with Alt+F4, an install over the installed program, upgrades into another
# folder (one with Chinese characters, spaces and brackets in its name) that
# leave nothing of the old copy, the installed copy's folder offered when run
# again, a silent uninstall, and a second install removed the way Windows'
# list of programs removes it. Then
# nothing of it may be left: no file, folder, shortcut or registry key.
#
#   check_installer.sh STATE_DIR
#
# The environment names CPack and the build's CPack configuration
# (VANTRIGO_CPACK, VANTRIGO_CPACK_CONFIG), the built program and its version
# (VANTRIGO_PROGRAM, VANTRIGO_VERSION), the copyright file the build made
# (VANTRIGO_COPYRIGHT), the program's icon (VANTRIGO_ICON), the vendor
# (VANTRIGO_VENDOR), the probe that reads version resources (VANTRIGO_PROBE),
# Wine (VANTRIGO_WINE), the Wine fixture's scripts (VANTRIGO_WINE_SCRIPTS),
# the shell tests' cases (VANTRIGO_CHECKS) and the prefix the installer's
# tests share (VANTRIGO_INSTALLER_WINE_STATE).
set -uo pipefail
group=installer
state=${1:?usage: check_installer.sh STATE_DIR}
: "${VANTRIGO_PROGRAM:?}" "${VANTRIGO_VERSION:?}" "${VANTRIGO_COPYRIGHT:?}" "${VANTRIGO_PROBE:?}"
: "${VANTRIGO_ICON:?}" "${VANTRIGO_INSTALLER_WINE_STATE:?}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source "$here/installer_wine.sh"

installer=$(make_installer package) || exit 1
expect "the installer's name" "$(basename "$installer")" "Vantrigo-$VANTRIGO_VERSION-win64.exe"
# The machine field of the PE header, which starts where the DOS header says.
pe_offset=$(od -A n -t u4 -j 60 -N 4 "$installer" | tr -d ' ')
expect "the installer is a 64-bit program (PE machine x86-64)" \
    "$(od -A n -t x2 -j $((pe_offset + 4)) -N 2 "$installer" | tr -d ' ')" 8664

# ---- the prefix -------------------------------------------------------------

start_installer_prefix "$VANTRIGO_INSTALLER_WINE_STATE"

expect "the installer's version resource" \
    "$(wine_run "$VANTRIGO_PROBE" --version "$(windows_path "$installer")")" \
    "version $VANTRIGO_VERSION.0 | Vantrigo | Vantrigo Setup"

# ---- install ----------------------------------------------------------------

silent_install "$installer"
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
expect "the uninstaller has the program's icon" \
    "$(icon_images "$folder_unix/Uninstall.exe")" "$(icon_images "$VANTRIGO_ICON")"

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
    pid=$(window_pid "$window")
    expect "the window is the installed program's" "$(process_program "$pid")" \
        "$folder\\vantrigo.exe"
    expect "it runs in its folder" "$(readlink -f "/proc/$pid/cwd")" "$(readlink -f "$folder_unix")"
    close_with_alt_f4 "$window" "$pid" && pass "Alt+F4 ends it" ||
        fail "the program still runs after Alt+F4"
else
    fail "the shortcut's program shows no window titled $window_title"
fi

# ---- again over it ----------------------------------------------------------

# The installer finds the installed program and removes it first.
silent_install "$installer"
expect "installing over the installed program succeeds" "$?" 0
expect "then the same files are there" "$(files_in "$folder_unix")" \
    "Copyright.txt Uninstall.exe vantrigo.exe "
expect "and the same Start-menu entries" "$(files_in "$menu")" "Uninstall.lnk Vantrigo.lnk "
expect "and one uninstall entry" "$(reg_value "$uninstall_key" DisplayName)" Vantrigo

# ---- a folder of the user's choice, and upgrades --------------------------------

chosen='C:\Program Files\我的 工具 (测试)\Vantrigo'
chosen_parent_unix="$WINEPREFIX/drive_c/Program Files/我的 工具 (测试)"
chosen_unix=$chosen_parent_unix/Vantrigo
read -r -a chosen_words <<<"$chosen"

# An upgrade into another folder: the installer removes the installed copy
# first, with its own uninstaller, and nothing of it may be left behind.
wine_run "$installer" /S "/D=${chosen_words[0]}" "${chosen_words[@]:1}" >/dev/null
expect "installing into a folder of the user's choice succeeds" "$?" 0
expect "the files in that folder" "$(files_in "$chosen_unix")" "Copyright.txt Uninstall.exe vantrigo.exe "
[ -e "$folder_unix" ] && fail "upgraded into another folder: the old one is left: $(files_in "$folder_unix")" ||
    pass "upgraded into another folder: the old one is gone"

# Run again as a user does, it offers the installed copy's folder.
title="Vantrigo Setup"
rm -f "$state/interactive.status"
(in_locale en_US.UTF-8 "$VANTRIGO_WINE" "$installer" </dev/null >"$state/interactive.log" 2>&1
 echo "$?" >"$state/interactive.status") &
if box=$(await_text "$title" \
    "Vantrigo is already installed.   Do you want to uninstall the old version before installing the new one?"); then
    press "$box" Return
    page=$(await_text "$title" "$(nsis_text English MUI_TEXT_WELCOME_INFO_TITLE)" "$box") &&
        press "$page" Return
    if page=$(await_text "$title" "$(nsis_text English MUI_TEXT_DIRECTORY_TITLE)" "$box"); then
        expect "run again, the installer offers the installed copy's folder" \
            "$(window_texts "$title" | sed -n 's/^Edit //p')" "$chosen"
        press "$page" Return
        page=$(await_text "$title" "$(nsis_text English MUI_TEXT_STARTMENU_TITLE)" "$box") &&
            press "$page" Return
        page=$(await_text "$title" "$(nsis_text English MUI_TEXT_FINISH_INFO_TITLE)" "$box") &&
            press "$page" Return
        expect "the installer clicked through ends with status 0" "$(program_status interactive)" 0
        expect "and installs into that folder again" "$(files_in "$chosen_unix")" \
            "Copyright.txt Uninstall.exe vantrigo.exe "
    else
        fail_showing "$title" "the installer shows no page to choose the folder"
    fi
else
    fail_showing "$title" "the installer does not ask whether to remove the installed version"
fi
[ "$(program_status interactive)" != running ] || give_up "the installer still runs"

# Back into Program Files\Vantrigo: the folder of the user's choice goes.
wine_run "$installer" /S "/D=${folder_words[0]}" "${folder_words[@]:1}" >/dev/null
expect "upgrading into another folder succeeds" "$?" 0
expect "then the files are there" "$(files_in "$folder_unix")" "Copyright.txt Uninstall.exe vantrigo.exe "
[ -e "$chosen_unix" ] && fail "upgraded from the folder of the user's choice: it is left: $(files_in "$chosen_unix")" ||
    pass "upgraded from the folder of the user's choice: it is gone"
# Its parent, which the install made, is not the program's: it stays, empty.
expect "its parent is left empty" "$(files_in "$chosen_parent_unix")" ""
rmdir "$chosen_parent_unix"

# ---- uninstall ----------------------------------------------------------------

# Nothing of the installation may be left but, with _?=, the uninstaller
# itself, which runs where it lies and so cannot delete itself.
silent_uninstall
expect "the silent uninstall succeeds" "$?" 0
check_removed "uninstalled in place" "Uninstall.exe "
rm -f "$folder_unix/Uninstall.exe"
rmdir "$folder_unix" 2>/dev/null

# As Windows' list of programs does it: the uninstall entry's command, which
# copies itself away, returns, and then removes the folder too.
silent_install "$installer"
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

check_nothing_left

finish_checks
