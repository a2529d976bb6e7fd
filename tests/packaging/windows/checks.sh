# What the checks of the Windows packages share. Sourced, not run, after
# `group` names the check for its lines.

source "${VANTRIGO_CHECKS:?}"
source "${VANTRIGO_WINE_SCRIPTS:?}/wine_window.sh"

# make_package GENERATOR CPACK CPACK_CONFIG DIR [CPACK_ARGUMENT...]: makes the
# package into DIR with CPack and prints its path; gives up unless it made
# exactly one file.
make_package() {
    local generator=$1 cpack=$2 config=$3 dir=$4 made
    shift 4
    rm -rf "$dir"
    mkdir -p "$dir"
    "$cpack" -G "$generator" --config "$config" -B "$dir" "$@" >"$dir/cpack.log" 2>&1 ||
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

# The images of a program's icon resource (FILE.exe, with wrestool) or of an
# icon file, one line each, by size: WIDTHxHEIGHTxDEPTH and a digest of its
# pixels. Prints nothing when there is no icon. Works in $state.
icon_images() {
    local file=$1 dir png png_name
    dir=$(mktemp -d "$state/icon.XXXXXX")
    if [[ "$file" == *.exe ]]; then
        wrestool -x --type=group_icon -o "$dir/resource.ico" "$file" 2>/dev/null
        file=$dir/resource.ico
    fi
    if icotool -x -o "$dir" "$file" 2>/dev/null; then
        for png in "$dir"/*.png; do
            [ -e "$png" ] || continue
            png_name=${png##*_}
            echo "${png_name%.png} $(md5sum <"$png" | cut -c1-32)"
        done | sort -n
    fi
    rm -rf "$dir"
}
