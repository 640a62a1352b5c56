#!/usr/bin/env bash
# Installs Debian's cross toolchain, qemu-user and the target's libraries for a cross build:
#   tools/install-cross-deps.sh [ARCH] [core]
# ARCH is a Debian architecture (arm64 when not given); "core" leaves out Qt, for a build of
# the core and its tests alone. Skips what is installed.
set -euo pipefail

arch=${1:-arm64}
scope=${2:-all}

packages=(crossbuild-essential-"$arch" qemu-user pkg-config
          libgtest-dev:"$arch" libgmock-dev:"$arch" libmpfr-dev:"$arch")
if [ "$scope" != core ]; then
    packages+=(qt6-base-dev:"$arch" qt6-base-private-dev:"$arch" libxcb1-dev:"$arch")
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 "$@"
}

need_update=false
if [ "$arch" != "$(dpkg --print-architecture)" ] &&
    ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    $sudo dpkg --add-architecture "$arch"
    need_update=true
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing for $arch: ${missing[*]}"
# A new architecture has no package lists yet; otherwise an update only if the install
# cannot find a package.
$need_update && apt_get update -qq
# Multi-Arch: same packages must have one version on both architectures, so the host's copy
# of a library the target needs is raised in the same call when the archive has a newer one.
if ! apt_get install -y -qq --no-install-recommends "${missing[@]}"; then
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
