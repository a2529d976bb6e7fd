# Helpers of the packaging checks. Sourced, not run.

# Prints the files an install puts under its prefix, relative to it, sorted:
#   packaging_installed_files APP_ID EXECUTABLE ICON_SIZE...
packaging_installed_files() {
    local app_id=$1 executable=$2 size
    shift 2
    {
        echo "bin/$executable"
        echo "share/applications/$app_id.desktop"
        echo "share/metainfo/$app_id.metainfo.xml"
        for size in "$@"; do
            echo "share/icons/hicolor/${size}x$size/apps/$app_id.png"
        done
        echo "share/icons/hicolor/scalable/apps/$app_id.svg"
        echo "share/doc/$executable/copyright"
        echo "share/doc/$executable/changelog.Debian.gz"
        echo "share/man/man1/$executable.1.gz"
        echo "share/lintian/overrides/$executable"
    } | LC_ALL=C sort
}

# Prints "WIDTH HEIGHT" of a PNG file, read from its header.
packaging_png_size() {
    local -a bytes
    read -r -a bytes < <(od -An -v -tu1 -j16 -N8 "$1")
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3])) \
$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

# Prints the value of KEY in the [Desktop Entry] group of a desktop file.
packaging_desktop_value() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1"
}

# appstreamcli validate or validate-tree, strict: any error, warning or note
# fails, but for the one that AppStream 1.0 gives every metainfo without a
# homepage. The project has no home yet to name (packaging/identity.cmake);
# AppStream 0.16 does not ask for one.
#   packaging_appstream_validate validate|validate-tree PATH
packaging_appstream_validate() {
    local output status=0
    output=$(appstreamcli "$1" --no-net --strict "$2" 2>&1) || status=$?
    echo "$output"
    [ "$status" -ne 0 ] || return 0
    # Issues are listed as "E: ", "W: " or "I: " ("P: " when pedantic),
    # indented under the file's name by validate-tree.
    local homepage='^ *W: [^ ]+: url-homepage-missing$'
    grep -E '^ *[EWI]: ' <<<"$output" | grep -qvE "$homepage" && return 1
    grep -qE "$homepage" <<<"$output"
}

packaging_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Holds a .deb to Debian's rules with lintian: any error or warning fails.
# Its whole report goes to LOG and, but for the note on running as root (as
# CI does), which says nothing of the package, to standard output.
#   packaging_lintian DEB LOG
packaging_lintian() {
    local status=0
    lintian --info --fail-on error,warning "$1" >"$2" 2>&1 || status=$?
    grep -v '^running with root privileges' "$2" || true
    [ "$status" -eq 0 ] || packaging_fail "lintian reports the errors or warnings above"
}

# The commit a Debian package's changelog says it was made from (its line
# "Built ... from commit" and the next); nothing when it names none.
#   packaging_recorded_commit DEB
packaging_recorded_commit() {
    dpkg-deb --fsys-tarfile "$1" |
        tar -xO --wildcards './usr/share/doc/*/changelog.Debian.gz' | gzip -dc |
        awk '/^  \* Built.* from commit$/ { getline; sub(/^ +/, ""); sub(/\.$/, ""); print }'
}

# Checks an installed tree at ROOT with prefix PREFIX (ROOT/PREFIX holds bin/,
# share/; validate-tree looks in ROOT/usr): exactly the expected files, every name agreeing on one application
# id, icons of the sizes their folders say, and both validators content.
#   packaging_check_tree ROOT PREFIX APP_ID EXECUTABLE ICON_SIZE...
packaging_check_tree() {
    local root=$1 prefix=$2 app_id=$3 executable=$4
    shift 4
    local base=$root$prefix
    local expected actual
    expected=$(packaging_installed_files "$app_id" "$executable" "$@")
    actual=$(cd "$root" && find . -type f -o -type l | sed "s|^\.$prefix/||" | LC_ALL=C sort)
    if [ "$expected" != "$actual" ]; then
        diff <(echo "$expected") <(echo "$actual") >&2 || true
        packaging_fail "the installed files are not the expected ones (< expected, > installed)"
    fi

    [ -x "$base/bin/$executable" ] || packaging_fail "bin/$executable is not executable"

    local desktop=$base/share/applications/$app_id.desktop
    desktop-file-validate "$desktop" || packaging_fail "desktop-file-validate rejects $desktop"
    [ "$(packaging_desktop_value "$desktop" Icon)" = "$app_id" ] ||
        packaging_fail "the desktop entry's Icon is not $app_id"
    [ "$(packaging_desktop_value "$desktop" Exec)" = "$executable" ] ||
        packaging_fail "the desktop entry's Exec is not $executable"
    [ "$(packaging_desktop_value "$desktop" TryExec)" = "$executable" ] ||
        packaging_fail "the desktop entry's TryExec is not $executable"
    [ "$(packaging_desktop_value "$desktop" StartupWMClass)" = "$executable" ] ||
        packaging_fail "the desktop entry's StartupWMClass is not the window class $executable"

    local metainfo=$base/share/metainfo/$app_id.metainfo.xml
    grep -q "<id>$app_id</id>" "$metainfo" || packaging_fail "the metainfo's id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        packaging_fail "the metainfo does not launch $app_id.desktop"
    grep -q "<binary>$executable</binary>" "$metainfo" ||
        packaging_fail "the metainfo does not provide the binary $executable"
    grep -Eq '<release version="[^"]+" date="[0-9]{4}-[0-9]{2}-[0-9]{2}"' "$metainfo" ||
        packaging_fail "the metainfo has no dated release"
    packaging_appstream_validate validate "$metainfo" ||
        packaging_fail "appstreamcli validate rejects $metainfo"
    # The tree as a whole: the metainfo's desktop entry is there and agrees.
    packaging_appstream_validate validate-tree "$root" ||
        packaging_fail "appstreamcli validate-tree rejects $root"

    local size
    for size in "$@"; do
        [ "$(packaging_png_size "$base/share/icons/hicolor/${size}x$size/apps/$app_id.png")" = \
            "$size $size" ] || packaging_fail "the ${size}x$size icon is not $size pixels square"
    done
    grep -q '<svg' "$base/share/icons/hicolor/scalable/apps/$app_id.svg" ||
        packaging_fail "the scalable icon is no SVG"

    # The manual page reads without a complaint of man's.
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$base/share/man/man1/$executable.1.gz" \
        2>&1 >/dev/null) || packaging_fail "man cannot read the manual page"
    [ -z "$warnings" ] || packaging_fail "man warns about the manual page: $warnings"
    grep -q "^Copyright " "$base/share/doc/$executable/copyright" ||
        packaging_fail "the copyright file names no holder"
}

# hardening-check (devscripts) on a shipped executable: every line "yes".
# Two lines can say so only when the program gives them something to find,
# and then must. Stack clash probes are made only in a function whose frame
# passes a page, which none of ours has; the linker marks a program for
# control-flow protection only when every object linked is marked, the C
# library's start files included (Debian 12's are not): a trivial program
# built with -fcf-protection shows whether this toolchain can mark one at
# all. Where it cannot say yes, the unstripped build of the same program
# (the same build ID) must show every compilation unit compiled with the
# flag, and for control flow main starting with its landing mark.
#   packaging_hardening PROGRAM UNSTRIPPED SCRATCH_DIR
packaging_hardening() {
    local program=$1 unstripped=$2 scratch=$3 line name value checked=0
    [ "$(packaging_build_id "$program")" = "$(packaging_build_id "$unstripped")" ] ||
        packaging_fail "$unstripped is not the build of $program"
    local producers
    producers=$(readelf --debug-dump=info "$unstripped" 2>/dev/null | grep 'DW_AT_producer.*GNU C') ||
        packaging_fail "$unstripped has no compilation units in its debug information"
    # Whether every compilation unit of the unstripped program had FLAG.
    compiled_with() { ! grep -q -v -e "$1" <<<"$producers"; }
    echo 'int main() { return 0; }' >"$scratch/marked.cpp"
    local marks_programs=false
    if c++ -fcf-protection "$scratch/marked.cpp" -o "$scratch/marked" &&
        readelf --notes "$scratch/marked" >"$scratch/marked.notes" &&
        grep -q 'x86 feature: IBT, SHSTK' "$scratch/marked.notes"; then
        marks_programs=true
    fi
    # Whether main's first instruction is the landing mark (endbr64).
    landing_mark() {
        objdump --disassemble=main "$unstripped" >"$scratch/main.txt" &&
            awk 'seen { marked = /endbr64/; exit } /<main>:$/ { seen = 1 }
                END { exit !marked }' "$scratch/main.txt"
    }

    hardening-check "$program" >"$scratch/hardening.txt" || true
    cat "$scratch/hardening.txt"
    while IFS= read -r line; do
        [[ $line == " "*": "* ]] || continue
        name=${line%%: *} value=${line#*: }
        name=${name# }
        checked=$((checked + 1))
        case $name:$value in
            *:yes*) continue ;;
            "Stack clash protection:unknown, no -fstack-clash-protection instructions found")
                compiled_with -fstack-clash-protection && continue ;;
            "Control flow integrity:no, not found!")
                ! $marks_programs && compiled_with -fcf-protection && landing_mark && continue ;;
            # AArch64's BTI and PAC (newer hardening-check asks on every
            # architecture): nothing of the kind exists elsewhere.
            "Branch Protection:no, not found!")
                [ "$(uname -m)" != aarch64 ] && continue ;;
        esac
        packaging_fail "hardening-check: $name: $value"
    done <"$scratch/hardening.txt"
    [ "$checked" -ge 7 ] || packaging_fail "hardening-check reported $checked features, not 7 or more"
}

# The build ID the linker gave an ELF file.
packaging_build_id() {
    readelf --notes "$1" | sed -n 's/^ *Build ID: //p'
}
