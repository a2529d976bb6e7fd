# The environment every Wine run of the tests shares. Sourced, not run, with
# the fixture's state directory as its argument:
#   WINEPREFIX  the build tree's private prefix, made once (wine_prefix.sh)
#   HOME        a private home beside it, with the ALSA configuration
#   WINEDEBUG   quiet, also without Debian's hint about a missing 32-bit Wine
#   WINEDLLOVERRIDES  no Mono or Gecko installers, no menu entries in HOME
# and VANTRIGO_WINE, the wine to run programs with.
vantrigo_wine_state=${1:?usage: source wine_env.sh STATE_DIR}
export WINEPREFIX=$vantrigo_wine_state/prefix
export HOME=$vantrigo_wine_state/home
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
: "${VANTRIGO_WINE:=wine}"
export VANTRIGO_WINE
