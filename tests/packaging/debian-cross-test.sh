#!/usr/bin/env bash
# Cross-builds the binary packages for ARCH as Debian does, with the build dependencies of
# ARCH from the archive (tools/install-cross-deps.sh installs them), and holds them to lintian:
# no error or warning. Usage: debian-cross-test.sh OUT ARCH
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "$1")
arch=$2
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/export-tree.sh"

rm -rf "$out"
mkdir -p "$out"
tree=$(export_tree "$root" "$out")
(cd "$tree" && dpkg-checkbuilddeps -a "$arch" -Pcross,nocheck &&
    dpkg-buildpackage -a "$arch" -Pcross,nocheck -us -uc -b) >"$out/build.log" 2>&1 \
    || { tail -n 80 "$out/build.log"; fail "dpkg-buildpackage -a $arch (log: $out/build.log)"; }
changes=$(echo "$out"/*_"$arch".changes)
deb=$(echo "$out"/calc87_*_"$arch".deb)
[ -f "$changes" ] && [ -f "$deb" ] || fail "no .changes or calc87 .deb for $arch in $out"

[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$deb is not for $arch"
dpkg-deb -x "$deb" "$out/root"
machine() { readelf -h "$1" | sed -n 's/^ *Machine: *//p'; }
built_for=$(machine "$out/root/usr/bin/calc87")
[ "$built_for" != "$(machine /bin/sh)" ] || fail "calc87 in $deb is for this machine ($built_for)"

lintian -I --pedantic "$changes" 2>"$out/lintian.err" | tee "$out/lintian.txt" || true
grep -v 'running with root privileges' "$out/lintian.err" >&2 || true
grep -q '^[EW]: ' "$out/lintian.txt" && fail "lintian reports errors or warnings"
echo "cross build OK: $(basename "$deb"), $built_for, lintian $( [ -s "$out/lintian.txt" ] && echo "without E or W tags" || echo "without tags")"
