# Shared by the scripts: the Debian packages the project needs, and installing
# the missing ones. Sourced, not run.

# Building the core, the window (libxcb and libwayland-client tell whether a
# display is there), the benchmarks and the package's files
# (appstream: the metainfo is written for the release's AppStream).
VANTRIGO_BUILD_PACKAGES=(
    build-essential cmake pkgconf git
    qt6-base-dev libasound2-dev libgl-dev
    libgtest-dev libbenchmark-dev libxcb1-dev libxcb-damage0-dev libwayland-dev
    fonts-arphic-uming
    qt6-base-private-dev file dpkg-dev appstream
)

# Running the window and its tests on a real X server, in a session with a
# D-Bus session bus (tests/x11/start_x.sh), with a real sound stack;
# devscripts has hardening-check, which the package test runs.
VANTRIGO_TEST_PACKAGES=(
    xvfb dbus-daemon openbox xdotool xclip x11-utils alsa-utils
    clang libclang-rt-dev valgrind
    desktop-file-utils weston qt6-wayland qt6-translations-l10n
    clang-format python3 python3-pil man-db
    orca at-spi2-core libglib2.0-bin python3-pyatspi
    devscripts
    fcitx5 fcitx5-chinese-addons fcitx5-module-fullwidth fcitx5-frontend-qt6
)

# Cross-building for Windows, its installer (NSIS, with pictures Pillow
# draws) and running the Windows build's tests under Wine on a virtual X
# server (scripts/windows). fonts-wine is only recommended by wine, and a Wine
# prefix takes its fonts when it is made. The installer's tests read icons
# with icoutils and make the locales Wine takes Windows' language from out of
# the sources in `locales`; python3 also reads the program's PE header.
VANTRIGO_WINDOWS_PACKAGES=(
    cmake make g++-mingw-w64-x86-64-posix googletest nsis python3 python3-pil
    wine wine64 fonts-wine fonts-arphic-uming
    xvfb dbus-daemon openbox xdotool xclip x11-utils x11-xserver-utils procps icoutils
    locales
)

# Making the Debian package and checking it as a user meets it
# (scripts/check-package); devscripts has hardening-check.
VANTRIGO_PACKAGE_CHECK_PACKAGES=(
    xvfb dbus-daemon openbox xdotool x11-utils desktop-file-utils lintian devscripts
)

# Making a release (scripts/release) and comparing two: lintian holds the
# package to Debian's rules, diffoscope shows where two builds differ, and
# locales holds the sources of the locale the comparison builds in.
VANTRIGO_RELEASE_PACKAGES=(
    lintian diffoscope-minimal locales python3
)

# Installs the packages that are not installed yet: with apt-get, through sudo
# when not root. Does nothing when everything is there.
vantrigo_ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    # Another apt-get or dpkg at work (an upgrade, a second build) is waited for.
    local wait=(-o DPkg::Lock::Timeout=900)
    "${sudo[@]}" apt-get "${wait[@]}" update -qq ||
        echo "apt-get update failed; trying the install anyway" >&2
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset.
vantrigo_build() {
    local preset=$1
    shift
    cmake --preset "$preset" "$@" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
}
