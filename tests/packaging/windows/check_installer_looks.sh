#!/usr/bin/env bash
# The installer as a user sees it, under Wine in the prefix of the
# installer's tests (on the X server of the x11_server fixture): its icon is
# the program's; it speaks the language of Windows' own texts when that is
# Simplified Chinese or English (Traditional Chinese reads the Simplified;
# any other, English), read from its windows; its welcome page and the
# header of the next page show the program's pictures, not NSIS's. Each run
# keeps a screenshot of the first page in Chinese and in English in STATE_DIR
# (first-page-zh_CN.UTF-8.bmp, first-page-en_US.UTF-8.bmp). Every installer
# is cancelled as a user cancels it, and nothing is installed.
#
#   check_installer_looks.sh STATE_DIR
#
# The environment names CPack and the build's CPack configuration
# (VANTRIGO_CPACK, VANTRIGO_CPACK_CONFIG), the program's icon (VANTRIGO_ICON),
# the folder of the installer's pictures (VANTRIGO_PICTURES), NSIS's own folder
# with its texts and pictures (VANTRIGO_NSIS_DIR), the vendor
# (VANTRIGO_VENDOR), the probe that reads the installer's windows
# (VANTRIGO_INSTALLER_PROBE), Wine (VANTRIGO_WINE) and the prefix the
# installer's tests share (VANTRIGO_INSTALLER_WINE_STATE).
set -uo pipefail
group=installer_looks
state=${1:?usage: check_installer_looks.sh STATE_DIR}
: "${VANTRIGO_ICON:?}" "${VANTRIGO_PICTURES:?}"
: "${VANTRIGO_NSIS_DIR:?}" "${VANTRIGO_INSTALLER_PROBE:?}" "${VANTRIGO_INSTALLER_WINE_STATE:?}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source "$here/installer_wine.sh"

installer=$(make_installer package) || exit 1

program_icon=$(icon_images "$VANTRIGO_ICON")
[ -n "$program_icon" ] || give_up "icotool reads no image in $VANTRIGO_ICON"
expect "the installer's icon is the program's" "$(icon_images "$installer")" "$program_icon"

start_installer_prefix "$VANTRIGO_INSTALLER_WINE_STATE"

# Whether the pictures the window titled TITLE shows include one like the
# bitmap OURS (90 % of its pixels alike) and none like NSIS's own THEIRS.
shows_picture() {
    local title=$1 ours=$2 theirs=$3
    wine_run "$VANTRIGO_INSTALLER_PROBE" pictures "$title" "$(windows_path "$ours")" \
        "$(windows_path "$theirs")" >"$state/pictures.txt"
    awk '$1 == "picture" && $4 >= 90 { ours = 1 } $1 == "picture" && $5 >= 90 { theirs = 1 }
         END { exit !(ours && !theirs) }' "$state/pictures.txt"
}

# first_pages LOCALE LANGUAGE TITLE [PICTURES]: starts the installer in LOCALE
# and expects its first page in LANGUAGE, titled TITLE; with PICTURES, keeps a
# screenshot and checks the pictures, of the first page and of the next.
# Then cancels it.
first_pages() {
    local locale=$1 language=$2 title=$3 pictures=${4:-} page box
    rm -f "$state/installer.status"
    (in_locale "$locale" "$VANTRIGO_WINE" "$installer" </dev/null >"$state/installer.log" 2>&1
     echo "$?" >"$state/installer.status") &
    if ! page=$(await_text "$title" "$(nsis_text "$language" MUI_TEXT_WELCOME_INFO_TITLE)"); then
        fail "$locale: no first page in $language titled $title"
        wine_run "$VANTRIGO_INSTALLER_PROBE" windows >&2
        return
    fi
    pass "$locale: the first page is in $language"
    if [ -n "$pictures" ]; then
        wine_run "$VANTRIGO_INSTALLER_PROBE" shot "$title" \
            "$(windows_path "$state/first-page-$locale.bmp")" >/dev/null ||
            fail "$locale: no screenshot of the first page"
        shows_picture "$title" "$VANTRIGO_PICTURES/welcome.bmp" \
            "$VANTRIGO_NSIS_DIR/Contrib/Graphics/Wizard/win.bmp" &&
            pass "$locale: the first page shows the program's picture" ||
            fail "$locale: the first page does not show the program's picture: $(cat "$state/pictures.txt")"
        press "$page" Return
        if page=$(await_text "$title" "$(nsis_text "$language" MUI_TEXT_DIRECTORY_TITLE)"); then
            shows_picture "$title" "$VANTRIGO_PICTURES/header.bmp" \
                "$VANTRIGO_NSIS_DIR/Contrib/Graphics/Header/nsis.bmp" &&
                pass "$locale: the next page's header shows the program's picture" ||
                fail "$locale: the next page's header does not show the program's picture: $(cat "$state/pictures.txt")"
        else
            fail "$locale: Enter does not lead to the page that chooses the folder"
        fi
    fi
    # Escape asks whether to quit; Enter answers Yes.
    press "$page" Escape
    if box=$(await_text "$title" "$(nsis_text "$language" MUI_TEXT_ABORTWARNING)" "$page"); then
        press "$box" Return
    else
        fail "$locale: Escape does not ask, in $language, whether to quit"
    fi
    [ "$(program_status installer)" != running ] || fail "$locale: the cancelled installer still runs"
}

first_pages zh_CN.UTF-8 SimpChinese "Vantrigo 安装" pictures
first_pages en_US.UTF-8 English "Vantrigo Setup" pictures
first_pages zh_TW.UTF-8 SimpChinese "Vantrigo 安装"
first_pages de_DE.UTF-8 English "Vantrigo Setup"

program_traces && fail "a cancelled installer left something of the program" ||
    pass "the cancelled installers left nothing of the program"

finish_checks
