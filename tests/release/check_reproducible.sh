#!/usr/bin/env bash
# Makes the release of the checked-out commit again as someone else would:
# scripts/release --no-test in a clone in another folder, one whose name is
# not ASCII, later, under another umask, in another time zone and in a
# locale this machine does not have (a LANG brought in over ssh); and
# compares it file by file with the first release of the commit: the
# checkout's dist/ when it holds one, else one made here first in a clone of
# its own, in a locale that is installed (made here for it). On a difference
# names the first file that differs and shows the start of diffoscope's
# account of it.
#
# Checks what the release records as well, in both: the checksums, the
# commit in the Debian changelog and in the Windows program's version
# resource, the commit's time in the program's header and on every file of
# the package, and the package's modes and owners.
#   check_reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
source "$source_dir/tests/packaging/installed_files.sh"

commit=$(git -C "$source_dir" rev-parse --verify HEAD)
epoch=$(git -C "$source_dir" show --no-patch --format=%ct "$commit")
mkdir -p "$work"

# The commit the Debian packages in DIR were made from, as their changelogs
# say; one line per package.
recorded_commits() {
    local deb
    for deb in "$1"/*.deb; do
        [ -f "$deb" ] || continue
        packaging_recorded_commit "$deb"
    done
}

# scripts/release --no-test (and the arguments in release_args) in a fresh
# clone at DIR, with the environment settings that follow; its output goes to
# LOG.
#   release_in_clone DIR LOG [NAME=VALUE...]
release_args=()
release_in_clone() {
    local dir=$1 log=$2
    shift 2
    rm -rf "$dir" "$log"
    git clone --quiet "$source_dir" "$dir"
    git -C "$dir" checkout --quiet --detach "$commit"
    local started=$SECONDS
    (cd "$dir" && env "$@" scripts/release --no-test "${release_args[@]}") >"$log" 2>&1 ||
        { tail -n 80 "$log" >&2; packaging_fail "scripts/release failed in $dir"; }
    echo "release in $dir ($(stat -f -c %T "$dir")): $((SECONDS - started)) s" \
        "(umask $(umask)${*:+, $*})"
}

# What a release in DIR must record, whoever made it.
check_release() {
    local dir=$1 name deb zip
    (cd "$dir" && sha256sum --check --quiet SHA256SUMS) ||
        packaging_fail "$dir: the files do not match SHA256SUMS"
    [ "$(cd "$dir" && find . -maxdepth 1 -type f ! -name SHA256SUMS | wc -l)" = \
        "$(wc -l <"$dir/SHA256SUMS")" ] || packaging_fail "$dir: SHA256SUMS leaves out files"

    [ -n "$(recorded_commits "$dir")" ] || packaging_fail "$dir holds no Debian package"
    [ -z "$(recorded_commits "$dir" | grep -v -x "$commit")" ] ||
        packaging_fail "$dir: a Debian changelog does not name the commit $commit"
    local stamp
    stamp=$(TZ=UTC0 date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
    for deb in "$dir"/*.deb; do
        name=$(basename "$deb")
        # mode owner size date time name: the members all root's, none
        # writable by group or others, all of the commit's time.
        if dpkg-deb --fsys-tarfile "$deb" | TZ=UTC0 tar -tv --full-time --numeric-owner |
            awk -v stamp="$stamp" '$2 != "0/0" || $1 ~ /^.....w/ || $1 ~ /^........w/ ||
                $4 " " $5 != stamp' | grep .; then
            packaging_fail "$name: the members above are not root's, are writable by group or others, or are not of the commit's time $stamp"
        fi
    done

    for zip in "$dir"/*.zip; do
        unzip -p "$zip" '*/vantrigo.exe' >"$work/vantrigo.exe" ||
            packaging_fail "$(basename "$zip") holds no vantrigo.exe"
        python3 "$source_dir/tests/packaging/windows/pe_header.py" "$work/vantrigo.exe" \
            --time-stamp "$epoch" --commit "$commit" ||
            packaging_fail "the vantrigo.exe of $(basename "$zip") lacks the above"
    done
}

# A locale that sorts and writes dates otherwise than English, made here so
# that nothing is installed for it.
locales=$work/locales
if [ ! -d "$locales/zh_CN.UTF-8" ]; then
    mkdir -p "$locales"
    localedef --quiet -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8" ||
        packaging_fail "localedef cannot make zh_CN.UTF-8 (package locales)"
fi

# The first release: the checkout's own, or one made here in that locale.
first=$source_dir/dist
if [ ! -f "$first/SHA256SUMS" ] || [ "$(recorded_commits "$first" | sort -u)" != "$commit" ]; then
    echo "no release of $commit in $first: making one"
    release_in_clone "$work/first" "$work/first.log" \
        LOCPATH="$locales" LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8
    first=$work/first/dist
fi
check_release "$first"

# The packages the first took in from other Debian releases' roots
# (scripts/release --debs) are made there, not here: the second takes the
# same ones.
other_debs=$work/other-debs
rm -rf "$other_debs"
if [ "$(find "$first" -maxdepth 1 -name '*.deb' | wc -l)" -gt 1 ]; then
    mkdir -p "$other_debs"
    cp "$first"/*.deb "$other_debs/"
    release_args=(--debs "$other_debs")
fi

# The second: another folder, on tmpfs when there is room (its folders list
# their files in another order than ext4's, and weigh nothing), named in
# Chinese with a space and brackets, later, the other umask, a locale the
# machine has not generated (where it has, LOCPATH hides it), a time zone
# where the date is another than in most of the world, and a git configured
# to archive with other modes and line ends.
if [ "$(umask)" = 0002 ]; then other_umask=0022; else other_umask=0002; fi
elsewhere=$work
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] &&
    [ "$(df --output=avail -k /dev/shm | tail -n 1)" -gt $((2 * 1024 * 1024)) ]; then
    elsewhere=$(mktemp -d /dev/shm/vantrigo-release.XXXXXX)
fi
second="$elsewhere/第二次 发布 (second)"
# A tree on tmpfs goes when the test ends.
finish() { [ "$elsewhere" = "$work" ] || rm -rf "$elsewhere"; }
trap finish EXIT
missing_locale=()
if locale -a | grep -ix 'zh_CN\.utf-\?8' >/dev/null; then
    mkdir -p "$work/no-locales"
    missing_locale=(LOCPATH="$work/no-locales")
fi
[ "$(env "${missing_locale[@]}" LC_ALL=zh_CN.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ] ||
    packaging_fail "zh_CN.UTF-8 is installed here after all"
(
    umask "$other_umask"
    release_in_clone "$second" "$work/second.log" "${missing_locale[@]}" \
        LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 TZ='<+14>-14' \
        GIT_CONFIG_COUNT=2 GIT_CONFIG_KEY_0=tar.umask GIT_CONFIG_VALUE_0=0077 \
        GIT_CONFIG_KEY_1=core.autocrlf GIT_CONFIG_VALUE_1=true
)
# Its release is kept beside the test's other files; the tree goes.
second_dist=$work/second-dist
rm -rf "$second_dist"
cp -r "$second/dist" "$second_dist"
rm -rf "$second"
check_release "$second_dist"

# Compared file by file, in one order.
list() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }
if [ "$(list "$first")" != "$(list "$second_dist")" ]; then
    diff <(list "$first") <(list "$second_dist") >&2 || true
    packaging_fail "the two releases hold other files (< $first, > $second_dist)"
fi
while IFS= read -r name; do
    if ! cmp --silent "$first/$name" "$second_dist/$name"; then
        echo "FAIL: $name differs between $first and $second_dist; diffoscope:" >&2
        timeout 900 diffoscope --text - "$first/$name" "$second_dist/$name" 2>&1 |
            head -n 60 >&2 || true
        exit 1
    fi
    echo "same: $name ($(stat -c %s "$first/$name") bytes)"
done < <(list "$first")

echo "the two releases of $commit are the same, byte for byte"
rm -rf "$work/first" "$second_dist" "$other_debs"
