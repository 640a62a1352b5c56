#!/usr/bin/env bash
# Cross-builds the core and its tests for another Debian architecture, runs them under
# qemu-user and compares the key scripts' output with the native core's:
#   tools/cross-core-test.sh ARCH       (arm64, s390x, ppc64el, armhf, ...)
# The build goes to build/core-ARCH; the native runner comes from the core-o3 build.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -eq 1 ] || { echo "usage: $0 ARCH" >&2; exit 2; }
arch=$1
triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
toolchain=cmake/toolchains/$triplet.cmake
[ -f "$toolchain" ] || { echo "no toolchain file $toolchain" >&2; exit 2; }

bash tools/install-cross-deps.sh "$arch" core

cmake --preset core-o3 >/dev/null
cmake --build --preset core-o3 --target calc87_key_script_runner

build=build/core-$arch
cmake -S . -B "$build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCALC87_BUILD_UI=OFF >/dev/null
cmake --build "$build"
# Both checks run and both count: the key scripts say more when a test fails.
status=0
ctest --test-dir "$build" --output-on-failure -j 2 || status=1
bash tools/compare-key-scripts.sh build/core-o3 "$build" || status=1
exit $status
