#!/usr/bin/env bash
# The installer and the uninstaller meet a running Vantrigo, under Wine in the
# prefix of the installer's tests (on the X server of the x11_server fixture).
# Silent, they close it as its window's own close does, and it ends with
# status 0: an upgrade over an older version that runs, which then puts the
# new files in place, and an uninstall. A copy that runs from another folder
# (the ZIP's) is left running; one that does not answer is ended after a
# while; while one this session cannot see (another user's) runs, the
# uninstall gives up and removes nothing. Without /S they ask the user, in the user's language: Cancel leaves
# everything as it was, and the page then says that the user chose it; Retry while it still runs asks again; once it is
# closed, Retry goes on. Nothing of the program may be left after each
# uninstall.
#
#   check_installer_running.sh STATE_DIR
#
# The environment names CPack and the build's CPack configuration
# (VANTRIGO_CPACK, VANTRIGO_CPACK_CONFIG), the built program and its version
# (VANTRIGO_PROGRAM, VANTRIGO_VERSION), the copyright file the build made
# (VANTRIGO_COPYRIGHT), the vendor (VANTRIGO_VENDOR), the probe that reads the
# installer's windows (VANTRIGO_INSTALLER_PROBE), NSIS's own folder with its
# texts (VANTRIGO_NSIS_DIR), Wine (VANTRIGO_WINE) and the prefix the
# installer's tests share (VANTRIGO_INSTALLER_WINE_STATE).
set -uo pipefail
group=installer_running
state=${1:?usage: check_installer_running.sh STATE_DIR}
: "${VANTRIGO_PROGRAM:?}" "${VANTRIGO_VERSION:?}"
: "${VANTRIGO_COPYRIGHT:?}" "${VANTRIGO_INSTALLER_PROBE:?}" "${VANTRIGO_NSIS_DIR:?}"
: "${VANTRIGO_INSTALLER_WINE_STATE:?}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source "$here/installer_wine.sh"

installer=$(make_installer package) || exit 1
# An older version of the same installer, to upgrade from.
old_version=0.9.0
old_installer=$(make_installer old-package -D CPACK_PACKAGE_VERSION=$old_version \
    -D CPACK_PACKAGE_FILE_NAME=Vantrigo-$old_version-win64) || exit 1

start_installer_prefix "$VANTRIGO_INSTALLER_WINE_STATE"
installed_program="$folder\\vantrigo.exe"

# The files of the new version, in place.
check_new_files() {
    expect "$1: the files in Program Files\\Vantrigo" "$(files_in "$folder_unix")" \
        "Copyright.txt Uninstall.exe vantrigo.exe "
    cmp -s "$folder_unix/vantrigo.exe" "$VANTRIGO_PROGRAM" &&
        pass "$1: vantrigo.exe is the one built" || fail "$1: vantrigo.exe is not the one built"
    cmp -s "$folder_unix/Copyright.txt" "$VANTRIGO_COPYRIGHT" &&
        pass "$1: Copyright.txt is the one built" || fail "$1: Copyright.txt is not the one built"
    expect "$1: the uninstall entry's version" "$(reg_value "$uninstall_key" DisplayVersion)" \
        "$VANTRIGO_VERSION"
}

# What the silent uninstaller leaves in place: itself, removed here.
remove_uninstaller() {
    rm -f "$folder_unix/Uninstall.exe"
    rmdir "$folder_unix" 2>/dev/null
}

# ---- silent: an upgrade while the older version runs ---------------------------

silent_install "$old_installer"
expect "the older version installs" "$?" 0
expect "its uninstall entry has its version" "$(reg_value "$uninstall_key" DisplayVersion)" "$old_version"
# Its files, told apart from the new version's by one byte more each (the
# program runs with it, as with any data after its image).
for name in vantrigo.exe Copyright.txt; do
    printf 'x' >>"$folder_unix/$name"
done
start_program installed "$installed_program"
silent_install "$installer"
expect "the upgrade while the older version runs succeeds" "$?" 0
expect "the running program was asked to close and ended with status 0" "$(program_status installed)" 0
check_new_files "after the upgrade"

# ---- silent: an uninstall while it runs ---------------------------------------

start_program installed "$installed_program"
silent_uninstall
expect "the uninstall while the program runs succeeds" "$?" 0
expect "the running program was asked to close and ended with status 0" "$(program_status installed)" 0
check_removed "uninstalled while it ran" "Uninstall.exe "
remove_uninstaller

# ---- silent: a copy in another folder --------------------------------------------

silent_install "$installer"
expect "the install succeeds" "$?" 0
portable="$state/下载 portable"
rm -rf "$portable"
mkdir -p "$portable"
cp "$VANTRIGO_PROGRAM" "$portable/vantrigo.exe"
start_program portable "$(windows_path "$portable/vantrigo.exe")"
silent_install "$installer"
expect "installing again while a copy runs from another folder succeeds" "$?" 0
kill -0 "$program_pid" 2>/dev/null && pass "that copy still runs: none of its files changed" ||
    fail "that copy was ended, though none of its files changed"
close_with_alt_f4 "$program_window" "$program_pid"
expect "it ends with Alt+F4, with status 0" "$(program_status portable)" 0
rm -rf "$portable"

# ---- silent: a copy that does not answer -------------------------------------------

# Stopped, it reads no message: the window's close cannot reach it.
start_program installed "$installed_program"
kill -STOP "$program_pid"
silent_uninstall
expect "the uninstall while the program does not answer succeeds" "$?" 0
status=$(program_status installed)
[ "$status" != running ] && [ "$status" != 0 ] &&
    pass "the program that did not answer was ended (status $status)" ||
    { fail "the program that did not answer was not ended: $status"; kill -KILL "$program_pid"; }
check_removed "uninstalled while it did not answer" "Uninstall.exe "
remove_uninstaller

# ---- silent: a copy without a window here ---------------------------------------

# Another user's copy shows no window in this session. Its stand-in: the
# probe in the program's place, waiting. Nothing can close it: the uninstall
# gives up after a while, before it removed anything.
silent_install "$installer"
expect "the install succeeds" "$?" 0
cp "$VANTRIGO_INSTALLER_PROBE" "$folder_unix/vantrigo.exe"
("$VANTRIGO_WINE" "$installed_program" sleep 120 </dev/null >"$state/stand-in.log" 2>&1) &
stand_in=$!
for _ in $(seq 100); do
    grep -q sleeping "$state/stand-in.log" 2>/dev/null && break
    sleep 0.1
done
silent_uninstall
expect "the uninstall while a copy without a window runs gives up (status 2)" "$?" 2
expect "and leaves the folder as it was" "$(files_in "$folder_unix")" \
    "Copyright.txt Uninstall.exe vantrigo.exe "
has_key "$uninstall_key" && pass "and the uninstall entry" || fail "the uninstall entry is gone"
kill $(pgrep -P "$stand_in") "$stand_in" 2>/dev/null
wait "$stand_in" 2>/dev/null
silent_uninstall
expect "once it ended, the uninstall succeeds" "$?" 0
check_removed "uninstalled once it ended" "Uninstall.exe "
remove_uninstaller

# ---- asked: Cancel, in English --------------------------------------------------------

silent_install "$installer"
expect "the install succeeds" "$?" 0
start_program installed "$installed_program"
rm -f "$state/interactive.status"
(in_locale en_US.UTF-8 "$VANTRIGO_WINE" "$installer" </dev/null >"$state/interactive.log" 2>&1
 echo "$?" >"$state/interactive.status") &
title="Vantrigo Setup"
if box=$(await_text "$title" \
    "Vantrigo is already installed.   Do you want to uninstall the old version before installing the new one?"); then
    pass "the installer asks, in English, whether to remove the installed version first"
    press "$box" Return
    if box=$(await_text "$title" \
        "Vantrigo is running. Close it, then click Retry to go on, or click Cancel to quit Setup." "$box"); then
        pass "then asks the user to close the running program"
        expect "with the buttons Retry and Cancel" \
            "$(window_texts "$title" | grep '^Button' | tr '\n' ' ')" "Button &Retry Button Cancel "
        press "$box" Escape
    else
        fail_showing "$title" "the installer does not ask the user to close the running program"
    fi
else
    fail_showing "$title" "the installer does not ask whether to remove the installed version"
fi
expect "Cancel quits the installer (status 2, as NSIS's abort)" "$(program_status interactive)" 2
kill -0 "$program_pid" 2>/dev/null && pass "the program still runs" || fail "the program was ended"
check_new_files "after Cancel"

# ---- asked: Cancel as the files are about to be written, in English --------------

# Installed over, without removing the installed copy first: the question
# comes on the last page, which then says why Setup stopped.
rm -f "$state/interactive.status"
(in_locale en_US.UTF-8 "$VANTRIGO_WINE" "$installer" </dev/null >"$state/interactive.log" 2>&1
 echo "$?" >"$state/interactive.status") &
if box=$(await_text "$title" \
    "Vantrigo is already installed.   Do you want to uninstall the old version before installing the new one?"); then
    # No: install over it.
    press "$box" n
    for page_title in MUI_TEXT_WELCOME_INFO_TITLE MUI_TEXT_DIRECTORY_TITLE MUI_TEXT_STARTMENU_TITLE; do
        page=$(await_text "$title" "$(nsis_text English "$page_title")" "$box") && press "$page" Return
    done
    if box=$(await_text "$title" \
        "Vantrigo is running. Close it, then click Retry to go on, or click Cancel to quit Setup." "$page"); then
        press "$box" Escape
        await_text "$title" "You chose not to close Vantrigo, so Setup stopped before installing anything." \
            "$box" >/dev/null &&
            pass "after Cancel, the page says that the user chose to keep the program and Setup stopped" ||
            fail "after Cancel, the page does not say that the user chose to keep it: $(window_texts "$title" | grep '^Static' | tr '\n' ' ')"
        window_texts "$title" | grep -q -F "could not be ended" &&
            fail "after Cancel, the page says the program could not be ended" ||
            pass "after Cancel, the page does not say the program could not be ended"
        press "$page" Return
    else
        fail_showing "$title" "the installer does not ask the user to close the running program"
    fi
else
    fail_showing "$title" "the installer does not ask whether to remove the installed version"
fi
[ "$(program_status interactive)" != running ] || fail "the stopped installer still runs"
kill -0 "$program_pid" 2>/dev/null && pass "the program still runs" || fail "the program was ended"
check_new_files "after Cancel on the last page"

# ---- asked: Retry until it is closed, in Chinese ------------------------------------

# Without _?=, as Windows' list of programs starts it: the uninstaller copies
# itself away and returns at once.
in_locale zh_CN.UTF-8 wine_run "$folder\\Uninstall.exe" >/dev/null
expect "the uninstaller starts" "$?" 0
title="Vantrigo 卸载"
running_text="Vantrigo 正在运行。请先关闭它，然后单击“重试”继续；或单击“取消”退出卸载程序。"
if page=$(await_text "$title" "$(nsis_text SimpChinese MUI_UNTEXT_CONFIRM_SUBTITLE)"); then
    pass "the uninstaller shows its first page in Chinese"
    press "$page" Return
    if box=$(await_text "$title" "$running_text" "$page"); then
        pass "it asks, in Chinese, to close the running program"
        press "$box" Return
        old_box=$box
        box=$(await_text "$title" "$running_text" "$page" "$old_box") &&
            pass "Retry while the program runs asks again" ||
            fail "Retry while the program runs does not ask again"
        close_with_alt_f4 "$program_window" "$program_pid"
        expect "the user closes it: status 0" "$(program_status installed)" 0
        press "${box:-$old_box}" Return
        for _ in $(seq 150); do
            [ -e "$folder_unix" ] || has_key "$uninstall_key" || break
            sleep 0.2
        done
        check_removed "Retry once it is closed uninstalls" ""
        # The last page, whose Close button has the focus.
        page=$(xdotool search --onlyvisible --name "^$title *\$" 2>/dev/null | tail -n 1)
        [ -n "$page" ] && press "$page" Return
    else
        fail_showing "$title" "the uninstaller does not ask the user to close the running program"
    fi
else
    fail "the uninstaller shows no first page in Chinese"
    wine_run "$VANTRIGO_INSTALLER_PROBE" windows >&2
fi

# ---- nothing left ---------------------------------------------------------------

check_nothing_left

finish_checks
