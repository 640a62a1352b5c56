#!/usr/bin/env bash
# Builds calc87 and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

# The main build: core, window and their tests (window tests on the offscreen platform,
# the end-to-end test under its own Xvfb).
cmake --preset dev
cmake --build --preset dev
ctest --preset dev

# Formatting and clang-tidy, from the main build's compile database.
bash tools/lint.sh build/dev

# The core's digits must not depend on the optimiser.
for preset in core-o0 core-o3; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

# ---- Sanitizers and fuzzing --------------------------------------------------------------
# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer, then a
# bounded smoke run of each fuzz target from its seeds. The differential checks of the
# conversions are part of every suite above.
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

# ---- The Debian package ------------------------------------------------------------------
# Built as Debian builds it, with its tests; lintian, hardening-check and blhc; installed and
# tested as installed (the install test, the autopkgtest); and built again elsewhere, by
# another user with another clock, to the same bytes.
bash tests/packaging/debian-package-test.sh build/debian

# ---- arm64 under qemu-user ---------------------------------------------------------------
# The whole program cross-built for arm64 with Debian's cross toolchain; its core,
# differential and offscreen window tests run under qemu-aarch64, and the key scripts must
# give byte for byte the output of the native build.
bash tools/install-cross-deps.sh arm64
cmake --preset arm64 >/dev/null
cmake --build --preset arm64
ctest --preset arm64
bash tools/compare-key-scripts.sh build/dev build/arm64
# The Debian package cross-built for arm64 with the same arm64 packages, lintian-clean.
bash tests/packaging/debian-cross-test.sh build/debian-arm64 arm64

# ---- The core on a 32-bit and on a big-endian machine -------------------------------------
# armhf (no 128-bit integer, long double is double) and s390x (big-endian): the core and its
# tests cross-built and run under qemu, and the key scripts byte for byte the native build's.
# tools/cross-core-test.sh all does the same for every Debian release architecture.
for arch in armhf s390x; do
    bash tools/cross-core-test.sh "$arch"
done
