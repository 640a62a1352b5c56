#!/usr/bin/env bash
# Installs the Debian packages calc87 builds, tests and packages with; skips what is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libmpfr-dev
    qt6-base-dev qt6-base-private-dev fonts-liberation
    xvfb xauth x11-utils xdotool libx11-dev xclip openbox locales
    clang libclang-rt-14-dev clang-format clang-tidy
    desktop-file-utils appstream dpkg-dev file lintian man-db groff-base python3-debian
    debhelper devscripts blhc autopkgtest faketime diffoscope-minimal
    imagemagick librsvg2-bin
    libxdamage-dev valgrind
    python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon dbus-bin
    # The screen reader and its voice; speech-dispatcher only recommends its espeak-ng module.
    orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng
    # Qt's Wayland platform, a headless compositor with XWayland and what drives it.
    qt6-wayland libxcb1-dev sway xwayland grim wtype wl-clipboard libwayland-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
