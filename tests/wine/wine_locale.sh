# Unix locales for Wine, which takes Windows' language and its user's locale
# from the Unix locale a program runs in (LC_ALL, LC_MESSAGES). The locales
# are made with localedef into a folder of the test's own and found through
# LOCPATH, so that the machine needs none generated: only the `locales`
# package's sources. Sourced, not run, after tests/support/checks.sh.
#
# wine_in_locale LOCALES_DIR LOCALE COMMAND...: runs the command in that
# locale (e.g. zh_CN.UTF-8), made into LOCALES_DIR the first time; C.UTF-8
# is always there.
wine_in_locale() {
    local locales=$1 locale=$2
    shift 2
    if [ "$locale" != C.UTF-8 ] && [ ! -d "$locales/$locale" ]; then
        mkdir -p "$locales"
        rm -rf "$locales/$locale.new"
        localedef -i "${locale%%.*}" -f "${locale#*.}" "$locales/$locale.new" \
            >"$locales/localedef.log" 2>&1 ||
            { cat "$locales/localedef.log" >&2; give_up "localedef cannot make $locale"; }
        mv "$locales/$locale.new" "$locales/$locale"
    fi
    LOCPATH=$locales LC_ALL=$locale "$@"
}
