#!/usr/bin/env bash
# Makes the Debian package of the build tree with CPack, then checks what
# dpkg-deb sees in it: the control fields, the dependencies computed from the
# executable, its hardening, and the files, which pass the same checks as an
# install. VANTRIGO_PROGRAM is the build tree's program, not yet stripped.
#   check_deb.sh BUILD_DIR SCRATCH_DIR APP_ID EXECUTABLE ICON_SIZE...
set -euo pipefail
build=$1 scratch=$2 executable=$4
shift 2
source "$(dirname "$0")/installed_files.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; packaging_fail "cpack -G DEB failed"; }
debs=("$scratch"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || packaging_fail "cpack made no single .deb"
deb=${debs[0]}
dpkg-deb --info "$deb" >"$scratch/info.txt" || packaging_fail "dpkg-deb cannot read $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$executable" ] || packaging_fail "the package is not named $executable"
arch=$(dpkg --print-architecture)
[ "$(field Architecture)" = "$arch" ] || packaging_fail "the package is not for $arch"
version=$(field Version)
[ "$(basename "$deb")" = "${executable}_${version}_$arch.deb" ] ||
    packaging_fail "the file name $(basename "$deb") is not ${executable}_${version}_$arch.deb"
for name in Maintainer Description Section; do
    [ -n "$(field $name)" ] || packaging_fail "the package has no $name"
done

dpkg-deb --extract "$deb" "$scratch/root"
program=$scratch/root/usr/bin/$executable

# Every library the executable links, found by dpkg-shlibdeps with its
# version floor, and the font it asks for by name.
# Whether the comma-separated relation list holds an entry starting with PREFIX.
relates() {
    local entry
    local -a entries
    IFS=, read -r -a entries <<<"$1"
    for entry in "${entries[@]}"; do
        [[ "${entry# }" == "$2"* ]] && return 0
    done
    return 1
}
depends=$(field Depends)
echo "Depends: $depends"
# Each library the executable needs, by the package of this system that holds
# it (whatever the release calls it: libqt6core6 on Debian 12, libqt6core6t64
# on Debian 13), with a version floor as dpkg-shlibdeps writes it: one unless
# the package's symbols file says that every symbol the executable takes from
# it is in every version of the library (0), as libxcb1's does.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
nm --dynamic --undefined-only "$program" | awk '{ sub(/@.*/, "", $2); print $2 }' | sort -u \
    >"$scratch/imports"
# Whether PACKAGE's symbols file gives a symbol the executable takes a version.
needs_floor() {
    local symbols
    symbols=$(dpkg-query --control-path "$1" symbols 2>/dev/null) || return 0
    [ -f "$symbols" ] || return 0
    awk 'NR == FNR { imported[$1]; next }
        /^ / { name = $1; sub(/@.*/, "", name); if (name in imported && $2 != "0") found = 1 }
        END { exit !found }' "$scratch/imports" "$symbols"
}
needed=$(readelf --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
[ -n "$needed" ] || packaging_fail "the executable needs no shared library?"
for library in $needed; do
    owners=$(dpkg-query --search "*/$multiarch/$library" 2>/dev/null | sed -n 's/^\([^:,]*\)[:,].*/\1/p' |
        sort -u) || true
    [ "$(wc -w <<<"$owners")" -eq 1 ] ||
        packaging_fail "no single package holds $library here (found: ${owners:-none})"
    if needs_floor "$owners"; then
        relates "$depends" "$owners (>= " ||
            packaging_fail "Depends lacks $owners (for $library) with its version from dpkg-shlibdeps"
    else
        relates "$depends" "$owners" || packaging_fail "Depends lacks $owners (for $library)"
    fi
done
relates "$depends" fonts-arphic-uming || packaging_fail "Depends lacks the font"
relates "$(field Recommends)" qt6-wayland || packaging_fail "Recommends lacks qt6-wayland"
relates "$(field Recommends)" qt6-translations-l10n ||
    packaging_fail "Recommends lacks Qt's translations"

# Files owned by root, none writable by others; the executable stripped.
if dpkg-deb --contents "$deb" | awk '$2 != "root/root" || $1 ~ /^.{8}w/' | grep .; then
    packaging_fail "files above are not root's, or are writable by all"
fi
file "$program" | grep -q ', stripped' ||
    packaging_fail "the executable in the package is not stripped"
if readelf --dynamic "$program" | grep -E 'R(UN)?PATH'; then
    packaging_fail "the packaged executable looks for libraries outside the system's paths"
fi
# As hardened as Debian builds its own packages; the build tree's program
# is the same one before stripping.
packaging_hardening "$program" "$VANTRIGO_PROGRAM" "$scratch"
packaging_check_tree "$scratch/root" /usr "$@"
echo "$(basename "$deb"): ok"
