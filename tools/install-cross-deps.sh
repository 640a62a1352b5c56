#!/usr/bin/env bash
# Installs Debian's cross toolchain, qemu-user and the target's libraries for a cross build:
#   tools/install-cross-deps.sh [ARCH] [core|bench]
# ARCH is a Debian architecture (arm64 when not given); "core" leaves out Qt, for a build of
# the core and its tests alone; "bench" adds the conversion benchmark's libraries to those.
# Skips what is installed.
#
# The target's libraries are multiarch packages (NAME:ARCH) where they install. A Multi-Arch:
# same library must have the build machine's exact version, which the archive may not carry
# for every architecture (one security update behind, say). For the core the script then
# unpacks the target's packages into build/target-libs/ARCH instead, and prints that folder
# on its last line; the build takes its headers and libraries from there and runs on the cross
# toolchain's own C library (cmake/toolchains/linux-cross.cmake, CALC87_TARGET_LIBS).
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:-arm64}
scope=${2:-all}

toolchain=(crossbuild-essential-"$arch" qemu-user pkg-config)
libraries=(libgtest-dev libgmock-dev libmpfr-dev)
case $scope in
    core) ;;
    bench) libraries+=(libbenchmark-dev libx11-dev libxdamage-dev) ;;
    *) libraries+=(qt6-base-dev qt6-base-private-dev libxcb1-dev) ;;
esac
# What the unpacked folder needs: the libraries above and the shared ones they load.
unpacked=(libgtest-dev libgmock-dev libmpfr-dev libmpfr6 libgmp-dev libgmp10 libgmpxx4ldbl)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
source tools/package-lock.sh
holding=false
hold_once() { $holding || { hold_machine_packages && holding=true; }; }
apt_get() {
    hold_once
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 "$@"
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

need_update=false
if [ "$arch" != "$(dpkg --print-architecture)" ] &&
    ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    hold_once
    $sudo dpkg --add-architecture "$arch"
    need_update=true
fi

# Installs what is missing of the packages given; false when apt cannot (without removing
# anything), after one update of the package lists.
install_missing() {
    local missing=() p
    for p in "$@"; do installed "$p" || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing for $arch: ${missing[*]}"
    $need_update && { apt_get update -qq; need_update=false; }
    # Multi-Arch: same packages must have one version on both architectures, so the host's
    # copy of a library the target needs is raised in the same call when the archive has a
    # newer one; nothing is removed to make room.
    apt_get install -y -qq --no-install-recommends --no-remove "${missing[@]}" && return 0
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends --no-remove "${missing[@]}"
}

candidate() { apt-cache policy "$1" | sed -n 's/^ *Candidate: //p'; }

install_missing "${toolchain[@]}"
$need_update && { apt_get update -qq; need_update=false; }
# A target C library older than the build machine's newest would hold the build machine's
# back, and with it every other architecture's: such a target takes the folder.
host_libc=$(candidate libc6)
target_libc=$(candidate "libc6:$arch")
if [ "$arch" = "$(dpkg --print-architecture)" ] || [ "$target_libc" = "$host_libc" ]; then
    targets=()
    for p in "${libraries[@]}"; do targets+=("$p:$arch"); done
    install_missing "${targets[@]}" && exit 0
fi
if [ "$scope" != core ]; then
    echo "the $arch libraries do not install here (libc6:$arch $target_libc, libc6 $host_libc)" >&2
    exit 1
fi

folder=$PWD/build/target-libs/$arch
targets=()
for p in "${unpacked[@]}"; do targets+=("$p:$arch"); done
# Unpacked once for each set of versions.
versions=$(for p in "${targets[@]}"; do echo "$p $(candidate "$p")"; done)
if [ "$(cat "$folder/.versions" 2>/dev/null)" = "$versions" ]; then
    echo "$folder"
    exit 0
fi
echo "libc6:$arch is $target_libc, the build machine's $host_libc: unpacking the libraries instead"
downloads=$(mktemp -d)
trap 'rm -rf "$downloads"' EXIT
(cd "$downloads" && apt-get download -qq -o APT::Sandbox::User=root "${targets[@]}")
rm -rf "$folder"
mkdir -p "$folder"
for deb in "$downloads"/*.deb; do dpkg-deb -x "$deb" "$folder"; done
echo "$versions" >"$folder/.versions"
echo "$folder"
