#!/usr/bin/env bash
# The window's looks on the Windows a user has, under Wine on the X server of
# the x11_server fixture, read with the probe (window_probe.exe):
#
#   looks.sh fonts STATE_DIR   in the tests' prefix (which maps "宋体" to the
#       CJK font Debian installs) and in a prefix as Wine makes it (no
#       mapping: the window must find a CJK face itself), each with a Chinese
#       and an English locale, every caption and the notices' texts are
#       drawn in a font that has their glyphs: no boxes. Keeps a screenshot
#       of each.
#   looks.sh dpi STATE_DIR     in the prefix as Wine makes it, at 96, 120,
#       144 and 192 DPI (its LogPixels): the outer size, the centring, the
#       controls' places and the captions' fonts scaled from the description,
#       and a screenshot at each, alike the one at 96 DPI scaled.
#
# The prefix as Wine makes it lives in STATE_DIR/../plain, shared by the two
# groups one at a time, with a Wine server of its own while a group runs;
# its first run makes it (some 15 s, 700 MB). The environment names the
# program (VANTRIGO_PROGRAM), the probe (VANTRIGO_PROBE), Wine
# (VANTRIGO_WINE), the tests' prefix (VANTRIGO_WINE_STATE), the Wine
# fixture's scripts (VANTRIGO_WINE_SCRIPTS) and the shell tests' cases
# (VANTRIGO_CHECKS).
set -uo pipefail
group=${1:?usage: looks.sh fonts|dpi STATE_DIR}
state=${2:?usage: looks.sh fonts|dpi STATE_DIR}
: "${VANTRIGO_PROGRAM:?}" "${VANTRIGO_PROBE:?}" "${VANTRIGO_WINE:?}" "${VANTRIGO_WINE_STATE:?}"
scripts=${VANTRIGO_WINE_SCRIPTS:?}
source "${VANTRIGO_CHECKS:?}"
source "$scripts/wine_window.sh"
source "$scripts/wine_locale.sh"
rm -rf "$state"
mkdir -p "$state"
state=$(cd "$state" && pwd)
plain_state=$state/../plain
locales=$state/../locales
display=$DISPLAY

# The glyph test's measure: of a caption's ink drawn here in the window's
# font, the share the screen shows in place (boxes instead of glyphs show a
# third of it at most).
readonly least_match=90

# ---- the prefixes ------------------------------------------------------------

# use_prefix tests|plain: the Wine of that prefix for what follows. The
# tests' prefix has its server up for the whole run (the wine_server
# fixture); the plain one gets a server of its own, ended on the way out.
plain_started=
use_prefix() {
    case $1 in
        tests) source "$scripts/wine_env.sh" "$VANTRIGO_WINE_STATE" ;;
        plain)
            if [ -z "$plain_started" ]; then
                VANTRIGO_WINE_PLAIN=1 "$scripts/wine_prefix.sh" start "$plain_state" "$display" \
                    >"$state/plain-prefix.log" 2>&1 ||
                    { cat "$state/plain-prefix.log" >&2; give_up "the plain prefix cannot start"; }
                plain_started=yes
                trap 'VANTRIGO_WINE_PLAIN=1 "$scripts/wine_prefix.sh" stop "$plain_state" >/dev/null 2>&1' EXIT
            fi
            source "$scripts/wine_env.sh" "$plain_state"
            ;;
    esac
    export DISPLAY=$display
    prefix=$1
}

# Runs a Windows program in the prefix in use; its output without CRs, through
# a file, which Wine's background processes do not hold.
wine_out() {
    local status=0
    "$VANTRIGO_WINE" "$@" </dev/null >"$state/wine.out" 2>&1 || status=$?
    tr -d '\r' <"$state/wine.out"
    return "$status"
}
# The probe in the program's locale, where Windows' fonts are the program's.
locale=C.UTF-8
probe() { wine_in_locale "$locales" "$locale" wine_out "$VANTRIGO_PROBE" "$@"; }
windows_file() { echo "Z:${1//\//\\}"; }

# ---- the program ---------------------------------------------------------------

program=
window=
# start_program LOCALE: the program in the prefix in use, in that locale.
start_program() {
    release_keys
    locale=$1
    (wine_in_locale "$locales" "$locale" "$VANTRIGO_WINE" "$VANTRIGO_PROGRAM" </dev/null \
        >"$state/program.log" 2>&1) &
    program=$!
    window=$(await_window) || { cat "$state/program.log" >&2; give_up "$prefix, $1: no window"; }
}
close_program() {
    local pid
    pid=$(xdotool getwindowpid "$window" 2>/dev/null)
    close_with_alt_f4 "$window" "$pid" || { fail "$prefix: Alt+F4 does not end the program"; kill "$pid"; }
    wait "$program" 2>/dev/null
}

# check_glyphs WHAT: every caption drawn in a font that has its glyphs.
check_glyphs() {
    local what=$1 lines caption face missing match
    lines=$(probe glyphs) || give_up "$what: the probe reads no window"
    echo "$lines" | sed 's/^/     /'
    [ "$(echo "$lines" | grep -c '^glyphs ')" -ge 16 ] || fail "$what: the probe found too few captions"
    while IFS='|' read -r caption face missing match; do
        caption=${caption#glyphs }
        missing=${missing//[^0-9]/}
        match=${match//[^0-9]/}
        if [ "$missing" -eq 0 ] && [ "$match" -ge "$least_match" ]; then
            pass "$what: '${caption% }' drawn in${face% }"
        else
            fail "$what: '${caption% }' in${face% }: $missing glyphs missing, $match % of its ink shown"
        fi
    done <<<"$(echo "$lines" | grep '^glyphs ')"
}

# check_notice_glyphs WHAT: the two notices, each opened as a user does (Enter
# with nothing focused, a click on 说明) and closed with Enter, draw their
# texts with glyphs.
check_notice_glyphs() {
    local what=$1 opener lines title face missing match x y w h
    for opener in Return 说明; do
        xdotool windowactivate --sync "$window" 2>/dev/null
        if [ "$opener" == Return ]; then
            xdotool key Return
        else
            read -r x y w h <<<"$(probe | awk '$1 == "control" && $NF == "说明" { print $4, $5, $6, $7 }')"
            xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
        fi
        lines=
        for _ in $(seq 50); do
            lines=$(probe noticeglyphs | grep '^noticeglyphs ') && break
            sleep 0.1
        done
        [ -n "$lines" ] || { fail "$what: $opener opens no notice"; continue; }
        # Drawn once it is shown.
        sleep 0.5
        lines=$(probe noticeglyphs | grep '^noticeglyphs ')
        echo "$lines" | sed 's/^/     /'
        IFS='|' read -r title face missing match <<<"$lines"
        title=${title#noticeglyphs }
        missing=${missing//[^0-9]/}
        match=${match//[^0-9]/}
        if [ "$missing" -eq 0 ] && [ "$match" -ge "$least_match" ]; then
            pass "$what: the notice '${title% }' drawn in${face% }"
        else
            fail "$what: the notice '${title% }' in${face% }: $missing glyphs missing, $match % of its ink shown"
        fi
        xdotool key Return
        for _ in $(seq 50); do
            [ -z "$(probe noticeglyphs | grep '^noticeglyphs ')" ] && break
            sleep 0.1
        done
    done
}

# ---- the groups ----------------------------------------------------------------

group_fonts() {
    local where language
    for where in tests plain; do
        use_prefix "$where"
        for language in zh_CN.UTF-8 en_US.UTF-8; do
            start_program "$language"
            check_glyphs "$where prefix, $language"
            check_notice_glyphs "$where prefix, $language"
            probe shot "$(windows_file "$state/fonts-$where-$language.bmp")" >/dev/null ||
                fail "$where prefix, $language: no screenshot"
            close_program
        done
    done
}

# MulDiv(value, dpi, 96), as the window scales the description.
scaled() { echo $((($1 * $2 + 48) / 96)); }

# Sets the DPI as a user does, and signs in again: as on Windows, a session
# keeps its monitors' DPI (Wine 10 does too, where Wine 8 read the setting
# anew in each program), so the prefix's server starts again.
set_dpi() {
    wine_out reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null ||
        give_up "LogPixels cannot be set to $1"
    VANTRIGO_WINE_PLAIN=1 "$scripts/wine_prefix.sh" start "$plain_state" "$display" \
        >"$state/plain-prefix.log" 2>&1 ||
        { cat "$state/plain-prefix.log" >&2; give_up "the plain prefix cannot start again at $1 DPI"; }
}

group_dpi() {
    use_prefix plain
    # As Wine makes the prefix, the user's key holds no LogPixels of its own.
    trap 'wine_out reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null;
          VANTRIGO_WINE_PLAIN=1 "$scripts/wine_prefix.sh" stop "$plain_state" >/dev/null 2>&1' EXIT
    local dpi lines sw sh left top width height w h entry at
    for dpi in 96 120 144 192; do
        set_dpi "$dpi"
        start_program en_US.UTF-8
        lines=$(probe) || give_up "$dpi DPI: the probe reads no window"
        expect "$dpi DPI: the window's DPI" "$(echo "$lines" | awk '$1 == "dpi" { print $2 }')" "$dpi"
        read -r sw sh <<<"$(echo "$lines" | awk '$1 == "screen" { print $2, $3 }')"
        read -r left top width height <<<"$(echo "$lines" | awk '$1 == "window" { print $2, $3, $4, $5 }')"
        w=$(scaled 349 "$dpi")
        h=$(scaled 398 "$dpi")
        expect "$dpi DPI: outer size" "$width x $height" "$w x $h"
        expect "$dpi DPI: centred" "$left $top" "$(((sw - w) / 2)) $(((sh - h) / 2))"
        # The controls in the description's order, each corner and size
        # scaled (as the window's scaledPlace does).
        local places expected="" x y cw ch
        places=$(echo "$lines" | awk '$1 == "control" { print $4, $5, $6, $7 }')
        for at in "32 173 184 24" "32 132 72 24" "135 132 72 24" "236 132 72 24" "32 92 72 24" \
            "135 92 72 24" "236 92 72 24" "32 54 72 24" "135 54 72 24" "236 54 72 24" \
            "236 16 72 24" "135 16 72 24" "32 16 72 24" "199 320 81 24" "55 320 81 24" \
            "35 276 272 24" "163 246 16 22" "35 215 272 24"; do
            read -r x y cw ch <<<"$at"
            expected+="$(scaled "$x" "$dpi") $(scaled "$y" "$dpi") $(scaled "$cw" "$dpi") $(scaled "$ch" "$dpi")"$'\n'
        done
        expect "$dpi DPI: the controls' places" "$places" "${expected%$'\n'}"
        check_glyphs "$dpi DPI"
        probe shot "$(windows_file "$state/dpi-$dpi.bmp")" >/dev/null || fail "$dpi DPI: no screenshot"
        close_program
        if [ "$dpi" -ne 96 ]; then
            local alike
            alike=$(probe compare "$(windows_file "$state/dpi-96.bmp")" \
                "$(windows_file "$state/dpi-$dpi.bmp")" "$dpi" | awk '{ print $2 }')
            [ "${alike:-0}" -ge 90 ] &&
                pass "$dpi DPI: the shot is the 96 DPI one scaled ($alike % alike)" ||
                fail "$dpi DPI: the shot is only $alike % alike the 96 DPI one scaled"
        fi
    done
}

case $group in
    fonts | dpi)
        "group_$group"
        finish_checks
        ;;
    *)
        echo "looks.sh: no group $group" >&2
        exit 2
        ;;
esac
