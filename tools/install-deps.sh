#!/usr/bin/env bash
# Installs the Debian packages calc87 builds, tests and packages with; skips what is there.
# Usage: install-deps.sh [SET...], SET one of
#   run      building and starting the calculator (tools/run.sh)
#   test     every test of the CTest presets: window, end-to-end, screen reader, Wayland,
#            sanitizers, fuzzing, benchmarks, lint
#   package  building the Debian package and checking it as tools/test.sh does
#   all      the three (the default)
set -euo pipefail

run=(
    cmake ninja-build g++ pkg-config dpkg-dev
    libmpfr-dev
    qt6-base-dev qt6-base-private-dev libxcb1-dev
    # lupdate and lrelease, with the CMake functions that run them, for the translations.
    qt6-tools-dev qt6-l10n-tools
    # The keys' font, and Qt's Wayland platform for a native Wayland session.
    fonts-liberation qt6-wayland
    # The icons are rendered at configure time with the rest of the desktop files.
    librsvg2-bin
)
test=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev locales
    xvfb xauth x11-utils xdotool libx11-dev libxdamage-dev xclip openbox imagemagick
    # MATE's window manager, with the settings schemas it reads at start.
    marco mate-settings-daemon-common
    clang libclang-rt-14-dev clang-format clang-tidy valgrind
    desktop-file-utils appstream file lintian man-db groff-base python3-debian
    python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon dbus-bin
    # The screen reader and its voice; speech-dispatcher only recommends its espeak-ng module.
    orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng
    # Headless compositors with XWayland and what drives them.
    sway weston xwayland grim wtype wl-clipboard libwayland-dev
)
package=(
    debhelper devscripts blhc autopkgtest faketime diffoscope-minimal
)

[ $# -gt 0 ] || set -- all
packages=()
for set in "$@"; do
    case $set in
        run) packages+=("${run[@]}") ;;
        test) packages+=("${test[@]}") ;;
        package) packages+=("${package[@]}") ;;
        all) packages+=("${run[@]}" "${test[@]}" "${package[@]}") ;;
        *) echo "usage: $0 [run|test|package|all]..." >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

source "$(dirname "${BASH_SOURCE[0]}")/package-lock.sh"
hold_machine_packages

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}"
