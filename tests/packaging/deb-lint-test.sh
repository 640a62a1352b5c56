#!/usr/bin/env bash
# Builds the .deb and holds it to what Debian asks of its own packages: no lintian error or
# warning, and a binary built with the distribution's hardening. PROBE is an object compiled
# with the same flags around a call that fortification must check.
set -euo pipefail
build=$1
probe=$2
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/build-deb.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$(build_deb "$build" "$work")
# Lintian grumbles about root on stderr; the tags are on stdout.
lintian -I --pedantic "$deb" 2>"$work/lintian.err" | tee "$work/lintian.txt" || true
grep -v 'running with root privileges' "$work/lintian.err" >&2 || true
[ -s "$work/lintian.txt" ] || echo "lintian -I --pedantic: no tags"
grep -q '^[EW]: ' "$work/lintian.txt" && fail "lintian reports errors or warnings"
# Its hardening tags are only informational, but each names a protection the binary lacks.
grep -q ' hardening-' "$work/lintian.txt" && fail "lintian finds missing hardening"

dpkg-deb -x "$deb" "$work/root"
bin=$work/root/usr/bin/calc87
dynamic=$(readelf -dW "$bin")
grep -Eq '\(FLAGS\) +.*BIND_NOW' <<<"$dynamic" || fail "no BIND_NOW: lazy binding leaves the GOT writable"
grep -Eq '\(FLAGS_1\) +Flags:.*PIE' <<<"$dynamic" || fail "not a position-independent executable"
readelf -lW "$bin" | grep -q GNU_RELRO || fail "no RELRO segment"
symbols=$(nm -D "$bin")
grep -q ' U __stack_chk_fail' <<<"$symbols" || fail "no stack protector (__stack_chk_fail not called)"
grep -Eq ' U __[a-z]+_chk@' <<<"$symbols" || fail "no fortified libc call (no *_chk symbol)"
# Lintian above fails any fortifiable call left unchecked; the probe shows the flags check copies.
nm "$probe" | grep -q ' U __memcpy_chk' || fail "the build's flags do not fortify libc calls"
readelf -SW "$bin" | grep -q '\.comment' && fail "the binary still has a .comment section"
echo "deb lint OK: $(basename "$deb") is lintian-clean, BIND_NOW, PIE, stack-protected, fortified"
