#!/usr/bin/env bash
# Plays the key scripts on two builds and fails unless their outputs are byte for byte the
# same: a native build and a cross build run under its emulator (read from its CMake cache).
#   tools/compare-key-scripts.sh build/dev build/arm64
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -eq 2 ] || { echo "usage: $0 NATIVE_BUILD CROSS_BUILD" >&2; exit 2; }
runner=tests/key_scripts/calc87_key_script_runner

# Empty for a target that the build machine runs itself (i386).
grep -q '^CMAKE_CROSSCOMPILING_EMULATOR:' "$2/CMakeCache.txt" ||
    { echo "$2 is not a cross build" >&2; exit 2; }
emulator=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$2/CMakeCache.txt")
IFS=';' read -r -a emulator <<<"$emulator"

# The C locale's order, so both runs get the files in one order whatever the user's locale.
scripts=()
while IFS= read -r f; do scripts+=("$f"); done < <(LC_ALL=C ls tests/key_scripts/*.keys)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$1/$runner" "${scripts[@]}" >"$out/native.txt"
"${emulator[@]}" "$2/$runner" "${scripts[@]}" >"$out/cross.txt"
if ! diff -u --label "$1" --label "$2" "$out/native.txt" "$out/cross.txt"; then
    echo "key scripts: $2 differs from $1" >&2
    exit 1
fi
echo "key scripts: $(grep -vc '^==' "$out/native.txt") steps identical in $1 and $2"
