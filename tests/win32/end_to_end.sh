#!/usr/bin/env bash
# The real program under Wine on the X server of the x11_server fixture,
# driven as a user would: xdotool clicks and types, xclip reads and fills the
# clipboard, the probe (window_probe.exe) tells what Windows says of the
# windows, and the files of the tests' ALSA configuration tell what was played.
#
#   end_to_end.sh GROUP     runs one group of cases against a fresh program
#
# The environment names the program (VANTRIGO_PROGRAM) and its version
# (VANTRIGO_VERSION), the probe (VANTRIGO_PROBE), the screen reader's view of
# it (VANTRIGO_ACCESSIBILITY_CLIENT), what it has played (VANTRIGO_CLICK_COUNTER), the script that runs them
# under Wine (VANTRIGO_WINE_RUN), the Wine fixture's scripts
# (VANTRIGO_WINE_SCRIPTS), the shell tests' cases (VANTRIGO_CHECKS) and a
# folder of this run's own (VANTRIGO_END_TO_END_STATE). Prints one line
# per case and fails if any case failed.
set -uo pipefail
group=${1:?usage: end_to_end.sh GROUP}
: "${VANTRIGO_PROGRAM:?}" "${VANTRIGO_PROBE:?}" "${VANTRIGO_WINE_RUN:?}" "${VANTRIGO_VERSION:?}"
: "${VANTRIGO_ACCESSIBILITY_CLIENT:?}" "${VANTRIGO_CLICK_COUNTER:?}"
state=${VANTRIGO_END_TO_END_STATE:?}
rm -rf "$state"
mkdir -p "$state/sound"
export VANTRIGO_WINE_AUDIO=$state/sound/played.raw

readonly about_title='关于：'
readonly about_text='作者：Tolvasen    2013－6－23  '
readonly instructions_title='说明：'
readonly instructions_text='Vantrigo：方便进制的转换，可自动转换。'
readonly auto_copy='自动复制转换结果到剪辑版'

source "${VANTRIGO_CHECKS:?}"
source "${VANTRIGO_WINE_SCRIPTS:?}/wine_window.sh"
program=
window=

# Polls a command until it prints the expected text, for up to 5 s; prints
# what it printed last.
await() {
    local expected=$1 got
    shift
    for _ in $(seq 50); do
        got=$("$@" 2>/dev/null)
        [ "$got" == "$expected" ] && break
        sleep 0.1
    done
    printf '%s' "$got"
}

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# Another program copies: xclip serves the text until someone else takes the
# clipboard, or the group ends. Waits until the clipboard serves it, unless a
# second argument says not to.
elsewhere=()
copy_elsewhere() {
    printf '%s' "$1" | xclip -i -selection clipboard -quiet >/dev/null 2>&1 &
    elsewhere+=($!)
    [ -z "${2:-}" ] || return 0
    for _ in $(seq 50); do
        [ "$(clipboard)" == "$1" ] && return
        sleep 0.1
    done
}

# ---- the probe -------------------------------------------------------------

# The program's path as Windows sees a Unix path: on drive Z:.
winepath_of() { echo "Z:$1"; }
# Windows ends its lines with CR LF.
probe() { "$VANTRIGO_WINE_RUN" "$VANTRIGO_PROBE" 2>&1 | tr -d '\r' >"$state/probe.txt"; }
# The line of the control whose text that is, all of it.
control_line() {
    probe && awk -v text=" $1" '$1 == "control" && substr($0, length($0) - length(text) + 1) == text' \
        "$state/probe.txt" | head -1
}
field() { awk -v n="$1" '{ print $n }'; }
# The text of the control of that class, after the probe's fixed fields.
control_text() {
    probe && grep "^control [0-9]* $1 " "$state/probe.txt" | head -1 | cut -d' ' -f11-
}
input_text() { control_text Edit; }
result_text() { control_text VantrigoTextLabel; }
id_of_class() { probe && grep "^control [0-9]* $1 " "$state/probe.txt" | head -1 | field 2; }
checked_of() { control_line "$1" | field 8; }
focus() { probe && grep '^focus' "$state/probe.txt" | cut -d' ' -f2-; }
id_of() { control_line "$1" | field 2; }
style_of() { probe && awk '$1 == "style" { print $2 }' "$state/probe.txt"; }
# Whether the window is minimised, maximised, or neither, by its style.
window_state() {
    local style
    style=$((16#$(style_of)))
    if ((style & 0x20000000)); then echo minimised; elif ((style & 0x01000000)); then echo maximised; else echo normal; fi
}
is_active() { probe && awk '$1 == "active" { print $2 }' "$state/probe.txt"; }
# Another program sets the input box's text.
set_input_from_outside() { "$VANTRIGO_WINE_RUN" "$VANTRIGO_PROBE" settext "$1" >/dev/null 2>&1; }
# The open notices as "TITLE | TEXT", and how many of them have that title.
notices() { probe && grep '^notice ' "$state/probe.txt" | cut -d' ' -f4-; }
notice_count() { notices | grep -c -F "$1 |"; }

# ---- the mouse and the keys -----------------------------------------------

activate() { xdotool windowactivate --sync "${1:-$window}" 2>/dev/null; }
# Clicks the middle of the control of a probe's line, with the left button
# or the one given.
click_line() {
    local x y w h
    read -r x y w h <<<"$(echo "$1" | awk '{ print $4, $5, $6, $7 }')"
    activate
    xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click "${2:-1}"
    sleep 0.1
}
# Clicks the control with that text, or the first of that class.
click() { click_line "$(control_line "$1")"; }
click_class() {
    probe && click_line "$(grep "^control [0-9]* $1 " "$state/probe.txt" | head -1)" "${2:-1}"
}
type_text() {
    xdotool type --delay "${2:-40}" -- "$1"
    sleep 0.2
}
keys() {
    xdotool key --delay 40 "$@"
    sleep 0.2
}
# Presses at (x, y) of the client area and drags by (dx, dy) in steps, as a
# hand does, so that the window manager follows.
drag() {
    local x=$1 y=$2 dx=$3 dy=$4
    activate
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    for _ in 1 2 3 4; do
        sleep 0.05
        xdotool mousemove_relative -- $((dx / 4)) $((dy / 4))
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.4
}
# The window's top-left corner on the screen.
position() {
    xwininfo -id "$window" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}

# Clicks the OK button of every open notice, each raised first: the notices
# open in the middle of the screen, over one another and over the window.
close_notices() {
    local title box x y
    for title in "$about_title" "$instructions_title"; do
        for box in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
            activate "$box"
            probe
            read -r x y <<<"$(grep -F "notice " "$state/probe.txt" | grep -F " $title |" |
                head -1 | awk '{ print $2, $3 }')"
            xdotool mousemove "$x" "$y" click 1
            sleep 0.3
        done
    done
}

# Chooses a mode and waits for the guard's tick to set its length limit.
choose_mode() {
    click "$1"
    sleep 0.3
}

# The whole clicks played so far, mixed or not: a count, or "not whole clicks".
# Wine's audio thread writes each sound late on a busy machine, so the counts
# are awaited; the counts that must stay put are read after a pause.
clicks_played() { "$VANTRIGO_WINE_RUN" "$VANTRIGO_CLICK_COUNTER" 2>/dev/null | tr -d '\r'; }

# ---- the program -----------------------------------------------------------

start_program() {
    release_keys
    local started
    started=$(date +%s%N)
    "$VANTRIGO_WINE_RUN" "$VANTRIGO_PROGRAM" >"$state/program.log" 2>&1 &
    program=$!
    if ! window=$(await_window); then
        fail "the window did not appear"
        cat "$state/program.log" >&2
        # The run script's Wine, then the script.
        kill $(pgrep -P "$program") "$program" 2>/dev/null
        exit 1
    fi
    echo "     window shown $((($(date +%s%N) - started) / 1000000)) ms after the start"
    activate
    # Wine takes the focus after the window manager activated the window.
    sleep 0.3
}

# Closes the program with Alt+F4, as the user does, and sets exit_status to
# its exit status ("running" if it did not end).
exit_status=
close_program() {
    exit_status=running
    close_with_alt_f4 "$window" "$program" || return
    wait "$program"
    exit_status=$?
}

end_group() {
    if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
        close_program
        expect "Alt+F4 ends the program with status 0" "$exit_status" 0
    fi
    [ ${#elsewhere[@]} -eq 0 ] || kill "${elsewhere[@]}" 2>/dev/null
    if [ "$exit_status" == running ]; then
        # Not to leave it behind: Wine's process of the program.
        kill "$(xdotool getwindowpid "$window" 2>/dev/null)" 2>/dev/null
    fi
    finish_checks
    exit 0
}

# ---- the groups ------------------------------------------------------------

group_start() {
    expect "the program's version resource" \
        "$("$VANTRIGO_WINE_RUN" "$VANTRIGO_PROBE" --version "$(winepath_of "$VANTRIGO_PROGRAM")" | tr -d '\r')" \
        "version $VANTRIGO_VERSION.0 | Vantrigo | Number-base converter for the desktop"
    start_program
    expect "the window's class is the program's" "$(xprop -id "$window" WM_CLASS)" \
        'WM_CLASS(STRING) = "vantrigo.exe", "vantrigo.exe"'
    probe
    local sw sh left top width height cw ch
    read -r sw sh <<<"$(grep '^screen' "$state/probe.txt" | cut -d' ' -f2-)"
    read -r left top width height <<<"$(grep '^window' "$state/probe.txt" | cut -d' ' -f2-)"
    read -r cw ch <<<"$(grep '^client' "$state/probe.txt" | cut -d' ' -f2-)"
    expect "outer size 349 x 398" "$width x $height" "349 x 398"
    expect "centred on the primary screen" "$left $top" "$(((sw - 349) / 2)) $(((sh - 398) / 2))"
    # Wine makes the client area the X window, which the window manager frames.
    expect "the X window is the client area" \
        "$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')" \
        "$cw $ch"
    local hints
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    expect "the frame cannot be resized" \
        "$(echo "$hints" | grep -c -e "minimum size: $cw by $ch" -e "maximum size: $cw by $ch")" 2
    local actions
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    expect "minimise and close are offered, maximise not" \
        "$(echo "$actions" | grep -o -e _NET_WM_ACTION_MINIMIZE -e _NET_WM_ACTION_CLOSE \
            -e _NET_WM_ACTION_MAXIMIZE_HORZ -e _NET_WM_ACTION_MAXIMIZE_VERT | sort | tr '\n' ' ')" \
        "_NET_WM_ACTION_CLOSE _NET_WM_ACTION_MINIMIZE "
    local icons
    icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
    expect "the window's icons are 16 and 32 pixels" "$icons" "Icon (16 x 16) Icon (32 x 32) "

    expect "no control has the focus" "$(focus)" window
    expect "十六转十 is checked" "$(checked_of 十六转十)" 1
    local checked
    checked=$(grep '^control' "$state/probe.txt" | awk '$3 == "Button" && $8 == 1' | wc -l)
    expect "nothing else is checked" "$checked" 1
    expect "the auto-copy box is not ticked" "$(checked_of "$auto_copy")" 0
    expect "the input box is empty" "$(input_text)" ""
    # Keys typed before a click into the box change nothing.
    type_text 12ab
    expect "typing without a focused box changes nothing" "$(input_text)" ""
}

group_typing() {
    start_program
    click "$auto_copy"
    click_class Edit
    # mode button, typed, result
    local cases=(
        "十六转十|ffG|255"
        "十六转八|1F|37"
        "十六转二|a-|1010"
        "十转十六|255x|FF"
        "十转八|64.|100"
        "十转二|5 |101"
        "八转十六|777|1FF"
        "八转十|178|15"
        "八转二|79|111"
        "二转十六|11111111|FF"
        "二转十|1021|5"
        "二转八|111000|70"
    )
    local entry mode typed result
    for entry in "${cases[@]}"; do
        IFS='|' read -r mode typed result <<<"$entry"
        choose_mode "$mode"
        click_class Edit
        type_text "$typed"
        expect "$mode: '$typed' shows $result" "$(await "$result" clipboard)" "$result"
    done
    expect "choosing a mode empties the result" "$(choose_mode 十转十六; await "" clipboard)" ""
    click_class Edit
    type_text 4095
    keys BackSpace
    expect "Backspace deletes" "$(await 199 clipboard)" 199
    keys Home Delete
    expect "Home and Delete edit without a character" "$(await 9 clipboard)" 9
    keys Escape Tab space
    expect "Escape, Tab and the space change nothing" "$(input_text)" 09
    type_text ３
    expect "a full-width digit is refused" "$(input_text)" 09
}

group_guard() {
    start_program
    click "$auto_copy"
    choose_mode 十转十六
    click_class Edit
    type_text 9999999999 20
    expect "a decimal input above 2147483647 is replaced" "$(await 7FFFFFFF clipboard)" 7FFFFFFF
    expect "by 2147483647" "$(input_text)" 2147483647
    type_text 5
    expect "the decimal limit is 10" "$(input_text)" 2147483647

    choose_mode 十六转十
    click_class Edit
    type_text FFFFFFFF 20
    expect "FFFFFFFF is replaced" "$(await 2147483647 clipboard)" 2147483647
    expect "by 7FFFFFFF" "$(input_text)" 7FFFFFFF

    choose_mode 八转十
    click_class Edit
    type_text 20000000000 20
    expect "an octal input above 17777777777 is replaced" "$(await 2147483647 clipboard)" 2147483647
    expect "by 17777777777" "$(input_text)" 17777777777

    choose_mode 二转十
    click_class Edit
    type_text 11111111111111111111111111111111 20
    expect "the binary limit is 31 digits" "$(input_text)" 1111111111111111111111111111111
    expect "31 ones are 2147483647" "$(await 2147483647 clipboard)" 2147483647
}

group_paste() {
    start_program
    click_class Edit
    copy_elsewhere 12ab
    keys ctrl+v
    expect "Ctrl+V is refused" "$(input_text)" ""
    keys shift+Insert
    expect "Shift+Insert pastes" "$(input_text)" 12ab
    click "$auto_copy"
    expect "the pasted text is converted" "$(await 4779 clipboard)" 4779
    click "$auto_copy"

    choose_mode 十转十六
    copy_elsewhere -5
    click_class Edit
    keys shift+Insert
    click "$auto_copy"
    expect "a pasted -5 is converted as read" "$(await FFFFFFFB clipboard)" FFFFFFFB
    sleep 0.3
    expect "and stays" "$(input_text)" -5
    click "$auto_copy"

    choose_mode 十转十六
    copy_elsewhere 1e10
    click_class Edit
    keys shift+Insert
    click "$auto_copy"
    expect "a pasted 1e10 is replaced at the next tick" "$(await 7FFFFFFF clipboard)" 7FFFFFFF
    expect "by 2147483647" "$(input_text)" 2147483647
    click "$auto_copy"

    choose_mode 十六转十
    copy_elsewhere 123456789
    click_class Edit
    keys shift+Insert
    expect "pasting stops at the length limit" "$(input_text)" 12345678

    # Full-width digits take two of the ten bytes each, as the converter
    # counts them: five fit.
    choose_mode 十转十六
    copy_elsewhere １２３４５６７８９０
    click_class Edit
    keys shift+Insert
    expect "a full-width paste keeps what fits in the converter's bytes" "$(input_text)" １２３４５
    click "$auto_copy"
    expect "and is converted" "$(await 3039 clipboard)" 3039
    click "$auto_copy"

    choose_mode 十转十六
    copy_elsewhere 4095
    click_class Edit 3
    sleep 0.4
    keys p
    expect "the context menu's Paste pastes" "$(input_text)" 4095
}

group_notices() {
    start_program
    keys Return
    expect "Enter with nothing focused opens the about notice" "$(await 1 notice_count "$about_title")" 1
    expect "with its text" "$(notices)" "$about_title | $about_text"
    activate "$(xdotool search --onlyvisible --name "^$about_title\$" | head -1)"
    keys Return
    expect "Enter closes the notice" "$(await 0 notice_count "$about_title")" 0

    activate
    keys Return
    expect "Enter opens it again" "$(await 1 notice_count "$about_title")" 1
    # The main window stays usable.
    click "$auto_copy"
    click_class Edit
    type_text 1f
    expect "typing converts while the notice is open" "$(await 31 clipboard)" 31
    keys Return
    expect "Enter in the window opens a second about notice" "$(await 2 notice_count "$about_title")" 2
    click 说明
    expect "the instructions button opens its notice" "$(await 1 notice_count "$instructions_title")" 1
    expect "with its text" "$(notices | grep -F "$instructions_title |")" \
        "$instructions_title | $instructions_text"
    close_notices
    expect "OK closes each notice" "$(await "" notices)" ""
    activate
    expect "the focus is back on the instructions button" "$(await "control $(id_of 说明)" focus)" \
        "control $(id_of 说明)"
    keys space
    expect "Space on the focused push button opens its notice" \
        "$(await 1 notice_count "$instructions_title")" 1
    expect "a notice has the information icon and one OK button" \
        "$(probe && grep '^noticelooks' "$state/probe.txt" | cut -d' ' -f3-)" \
        "| icon information | buttons 1 | OK"
    close_notices
    expect "OK closes it" "$(await "" notices)" ""
    activate
    keys Return
    expect "Enter then opens the instructions notice" "$(await 1 notice_count "$instructions_title")" 1
    expect "and no about notice" "$(notice_count "$about_title")" 0
    close_notices

    # Each notice's loop runs inside the click that opened it, so only the
    # newest one's runs; the older ones answer their keys all the same.
    local key older newer
    for key in Escape Return; do
        expect "no notice is open" "$(await "" notices)" ""
        click 说明
        expect "说明 opens its notice" "$(await 1 notice_count "$instructions_title")" 1
        click 关于
        expect "关于 opens its notice over it" "$(await 1 notice_count "$about_title")" 1
        older=$(xdotool search --onlyvisible --name "^$instructions_title\$" | head -1)
        activate "$older"
        keys "$key"
        expect "$key closes the older notice" "$(await 0 notice_count "$instructions_title")" 0
        expect "and leaves the newer one open" "$(notice_count "$about_title")" 1
        newer=$(xdotool search --onlyvisible --name "^$about_title\$" | head -1)
        activate "$newer"
        keys "$key"
        expect "$key closes the newer notice" "$(await 0 notice_count "$about_title")" 0
    done
}

group_copy() {
    copy_elsewhere elsewhere
    start_program
    click "$auto_copy"
    expect "an empty result puts an empty text" "$(await "" clipboard)" ""
    click_class Edit
    type_text ff
    expect "the result goes to the clipboard" "$(await 255 clipboard)" 255
    copy_elsewhere other no-wait
    sleep 0.05
    expect "what is copied elsewhere is replaced" "$(await 255 clipboard)" 255
    # An unchanged result is not placed again: the selection keeps its time.
    local before after
    before=$(timeout 5 xclip -o -selection clipboard -t TIMESTAMP 2>/dev/null)
    sleep 1
    after=$(timeout 5 xclip -o -selection clipboard -t TIMESTAMP 2>/dev/null)
    expect "an unchanged result is placed once" "$after" "$before"
    click "$auto_copy"
    copy_elsewhere kept
    sleep 0.5
    expect "unticked, copying stops" "$(clipboard)" kept
    type_text 1
    sleep 0.3
    expect "and the result is not copied" "$(clipboard)" kept
}

group_sound() {
    start_program
    click_class Edit
    type_text 12345 100
    expect "each typed digit plays the click, whole" "$(await 5 clicks_played)" 5
    type_text xyz 100
    sleep 1
    expect "refused characters play nothing" "$(clicks_played)" 5
    choose_mode 十转十六
    expect "choosing a mode plays the click" "$(await 6 clicks_played)" 6
    click_class Edit
    type_text 9999999999 80
    expect "a replacement plays the click, and every click plays whole" \
        "$(await 17 clicks_played)" 17
    sleep 1
    expect "and nothing more" "$(clicks_played)" 17
    local x y w h
    read -r x y w h <<<"$(control_line 八转二 | awk '{ print $4, $5, $6, $7 }')"
    activate
    xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
    expect "a double click on an option button is two clicks" "$(await 19 clicks_played)" 19
}

group_held() {
    # A key held down repeats faster than a click plays out: the clicks
    # overlap, each one whole, one per change. The X server repeats a held
    # key every 10 ms here, as a fast keyboard setting does; its own setting
    # comes back at the end.
    start_program
    choose_mode 二转十
    click_class Edit
    trap 'xdotool keyup 1; xset r rate' EXIT
    xset r rate 150 100
    xdotool keydown 1
    local typed=0
    for _ in $(seq 100); do
        typed=$(input_text | tr -d '\n' | wc -c)
        [ "$typed" -ge 31 ] && break
        sleep 0.1
    done
    xdotool keyup 1
    xset r rate
    trap - EXIT
    expect "the held key typed up to the limit" "$typed" 31
    # One change each, and the mode's click.
    expect "the held key played one whole click per change" \
        "$(await $((typed + 1)) clicks_played)" $((typed + 1))
}

# ---- assistive technology -------------------------------------------------

accessibility_client() { "$VANTRIGO_WINE_RUN" "$VANTRIGO_ACCESSIBILITY_CLIENT" "$@" 2>&1 | tr -d '\r'; }
heard() { tr -d '\r' <"$state/listener/heard.txt" 2>/dev/null; }
# The last event heard about that name.
heard_about() { heard | grep -F "| $1 |" | tail -1; }
heard_count() { heard | grep -c -F "$1"; }

group_accessibility() {
    start_program
    local tree
    tree=$(accessibility_client tree)
    echo "$tree" | sed 's/^/     /'
    expect "the window is named by its title" "$(echo "$tree" | grep '^window')" \
        "window client | Vantrigo－BY：Tolvasen"
    # Wine's oleacc knows no buttons: it calls them clients, where Windows'
    # own objects give them their roles. Their names are their captions.
    expect "every control by its name, in the window's order" \
        "$(echo "$tree" | grep '^child' | cut -d'|' -f2 | sed 's/^ //; s/ $//' | tr '\n' ',')" \
        "$auto_copy,二转十六,二转十,二转八,八转十六,八转十,八转二,十转十六,十转八,十转二,十六转二,十六转八,十六转十,关于,说明,转换结果,转,待转换的数,"
    expect "the input box is editable text named 待转换的数" \
        "$(echo "$tree" | grep -F '| 待转换的数 |')" "child text | 待转换的数 | "
    expect "the result line is a status bar named 转换结果" \
        "$(echo "$tree" | grep -F '| 转换结果')" "child statusbar | 转换结果 | "
    expect "the arrow label is static text" "$(echo "$tree" | grep -F '| 转 |')" "child statictext | 转 | "
    # UI Automation reads the result line from its own provider: a status bar
    # (50017), a polite live region (1), known by its name in the description.
    # Wine's UI Automation has no element for the controls without one.
    expect "UI Automation reads the result line as a polite status bar" \
        "$(accessibility_client uia | grep -F '| 转换结果')" "uia VantrigoTextLabel | 转换结果 | 50017 | 1 | 标签1"

    mkdir -p "$state/listener"
    "$VANTRIGO_WINE_RUN" "$VANTRIGO_ACCESSIBILITY_CLIENT" listen "$(winepath_of "$state/listener")" \
        >"$state/listener.log" 2>&1 &
    local listener=$!
    for _ in $(seq 300); do [ -e "$state/listener/ready" ] && break; sleep 0.1; done
    [ -e "$state/listener/ready" ] || give_up "the screen reader's hook is not listening"

    click_class Edit
    type_text ff 150
    expect "each new result is announced: 15, then 255" "$(await 2 heard_count "event liveregion")" 2
    # The reader reads the line when it gets to the event, which may be
    # after the next change.
    heard | grep -q -x -F "event liveregion statusbar | 转换结果：255 | 255" &&
        pass "an announcement reads the result line's name and value" ||
        fail "no announcement reads the result line's name and value: $(heard | grep liveregion)"
    expect "the focus stays in the input box" "$(focus)" "control $(id_of_class Edit)"
    expect "UI Automation reads the result in the line's name" \
        "$(accessibility_client uia | grep -F '| 转换结果' | cut -d'|' -f2)" " 转换结果：255 "
    keys Home
    type_text 0
    expect "the input is 0ff" "$(input_text)" 0ff
    sleep 1
    expect "an unchanged result is not announced" "$(heard_count "event liveregion")" 2

    # Another window is active; another program changes the input.
    xmessage -title 'another window' 'another window' &
    local other_program=$! other
    for _ in $(seq 100); do
        other=$(xdotool search --onlyvisible --name '^another window$' 2>/dev/null | head -1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    activate "$other"
    expect "the window is in the background" "$(await no is_active)" no
    set_input_from_outside 1
    expect "its result changes, and the line's name with it" \
        "$(await "event namechange statusbar | 转换结果：1 | 1" heard_about 转换结果：1)" \
        "event namechange statusbar | 转换结果：1 | 1"
    sleep 1
    expect "a result in a window in the background is not announced" "$(heard_count "event liveregion")" 2
    kill "$other_program" 2>/dev/null
    touch "$state/listener/stop"
    wait "$listener"
}

# ---- the show command and the focus ----------------------------------------

# start_shown HOW: the program started by `start`, minimised or maximised as
# a shortcut's "Run:" setting does (STARTUPINFO's show command).
start_shown() {
    release_keys
    "$VANTRIGO_WINE_RUN" start /wait "/$1" "$(winepath_of "$VANTRIGO_PROGRAM" | tr / '\\')" \
        >"$state/program.log" 2>&1 &
    program=$!
    window=$(await_window) || give_up "start /$1: no window"
}

group_show() {
    local how
    for how in max min; do
        start_shown "$how"
        expect "start /$how: the window is normal" "$(await normal window_state)" normal
        expect "start /$how: it is active" "$(await yes is_active)" yes
        probe
        local sw sh left top width height
        read -r sw sh <<<"$(grep '^screen' "$state/probe.txt" | cut -d' ' -f2-)"
        read -r left top width height <<<"$(grep '^window' "$state/probe.txt" | cut -d' ' -f2-)"
        expect "start /$how: its size and place" "$left $top $width $height" \
            "$(((sw - 349) / 2)) $(((sh - 398) / 2)) 349 398"
        expect "start /$how: the window manager has it neither maximised nor hidden" \
            "$(xprop -id "$window" _NET_WM_STATE | grep -o -e MAXIMIZED -e HIDDEN | sort -u | tr '\n' ' ')" ""
        close_program
        expect "start /$how: Alt+F4 ends it with status 0" "$exit_status" 0
    done

    start_program
    click_class Edit
    type_text 1
    xdotool windowminimize --sync "$window"
    expect "minimised" "$(await minimised window_state)" minimised
    activate
    expect "restored by its activation" "$(await normal window_state)" normal
    expect "the input box has the focus again" "$(await "control $(id_of_class Edit)" focus)" \
        "control $(id_of_class Edit)"
    # Wine 10 turns down the window manager's focus while the window is still
    # minimised on its side, so X's focus stays with the window manager after
    # the restore (Wine's own notepad alike) and keys go nowhere; the user
    # clicks the title bar then, which leaves the focus inside as it is.
    if [ "$(await "$window" xdotool getwindowfocus)" != "$window" ]; then
        echo "     note: the restore left X's focus elsewhere; the title bar clicked"
        xdotool mousemove --window "$window" 100 -10 click 1
        expect "the title bar's click gives the window X's focus" \
            "$(await "$window" xdotool getwindowfocus)" "$window"
        expect "and leaves the input box the focus" "$(focus)" "control $(id_of_class Edit)"
    fi
    type_text 2
    expect "and takes the keys" "$(input_text)" 12
}


group_silent() {
    # The device cannot be opened: its file has no folder.
    export VANTRIGO_WINE_AUDIO=$state/no-such-folder/played.raw
    start_program
    click "$auto_copy"
    click_class Edit
    type_text 12345 60
    expect "without a sound device the converter works the same" "$(await 74565 clipboard)" 74565
    expect "silently" "$(notices)" ""
}

group_keys() {
    start_program
    click 十转十六
    local button
    button="control $(id_of 十转十六)"
    expect "a click gives the option button the focus" "$(focus)" "$button"
    keys Down Right Tab Up Left
    expect "arrows and Tab move no focus" "$(focus)" "$button"
    expect "nor the check" "$(checked_of 十转十六)" 1
    set_input_from_outside 255
    expect "the option button keeps the focus while the text changes" "$(await FF result_text)" FF
    keys space
    expect "Space on the focused option button clicks it: the input empties" "$(await "" input_text)" ""
    keys Escape F1
    expect "Escape and F1 do nothing" "$(notices)" ""
    click_class Edit
    type_text 12
    keys Left Left
    type_text 3
    expect "the arrows move the caret in the box" "$(input_text)" 312
    keys shift+Return ctrl+Return alt+Return
    expect "a modified Enter does nothing" "$(notices)" ""
    expect "nor reaches the box" "$(input_text)" 312
    keys ctrl+BackSpace
    expect "Ctrl+Backspace types DEL (127), which the filter refuses" "$(input_text)" 312
}

group_moving() {
    start_program
    local x0 y0 x1 y1
    read -r x0 y0 <<<"$(position)"
    drag 10 10 40 24
    read -r x1 y1 <<<"$(position)"
    expect "dragging the background moves the window" "$((x1 - x0)) $((y1 - y0))" "40 24"

    local x y w h
    probe
    read -r x y w h <<<"$(awk '$1 == "control" && $3 == "VantrigoTextLabel" && $11 != "转" {
        print $4, $5, $6, $7 }' "$state/probe.txt")"
    read -r x0 y0 <<<"$(position)"
    drag $((x + 5)) $((y + h / 2)) -20 -16
    read -r x1 y1 <<<"$(position)"
    expect "dragging the result line moves the window" "$((x1 - x0)) $((y1 - y0))" "-20 -16"

    read -r x y w h <<<"$(control_line 转 | awk '{ print $4, $5, $6, $7 }')"
    read -r x0 y0 <<<"$(position)"
    drag $((x + w / 2)) $((y + h / 2)) 16 16
    read -r x1 y1 <<<"$(position)"
    expect "the arrow label lets the press through to the background" "$((x1 - x0)) $((y1 - y0))" "16 16"

    read -r x y w h <<<"$(awk '$1 == "control" && $3 == "Edit" { print $4, $5, $6, $7 }' "$state/probe.txt")"
    read -r x0 y0 <<<"$(position)"
    drag $((x + 5)) $((y + h / 2)) 40 0
    read -r x1 y1 <<<"$(position)"
    expect "dragging in the input box does not move the window" "$((x1 - x0)) $((y1 - y0))" "0 0"
    expect "the press placed the focus in the box" "$(focus)" "control $(awk '$1 == "control" && $3 == "Edit" { print $2 }' "$state/probe.txt")"
}

group_close() {
    start_program
    keys Return
    expect "a notice is open" "$(await 1 notice_count "$about_title")" 1
    close_program
    expect "Alt+F4 ends the program with status 0, notices open or not" "$exit_status" 0
    expect "the notices went with it" \
        "$(xdotool search --onlyvisible --name "^$about_title\$" 2>/dev/null | wc -l)" 0
}

case $group in
    start | typing | guard | paste | notices | copy | sound | silent | keys | moving | close | \
        held | accessibility | show)
        "group_$group"
        end_group
        ;;
    *)
        echo "end_to_end.sh: no group $group" >&2
        exit 2
        ;;
esac
