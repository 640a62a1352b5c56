#!/usr/bin/env bash
# Holds a package build to what Debian asks of its own packages: no lintian error or warning
# on its .dsc, .changes and .deb, a binary built with the distribution's hardening as
# hardening-check and the ELF headers show it, and a build log in which blhc finds every
# compiler and linker call with those flags. Usage: deb-lint-test.sh CHANGES BUILD_LOG
set -euo pipefail
changes=$(readlink -f "$1")
log=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir=$(dirname "$changes")

# The .changes names the .dsc, the .debs and the .buildinfo; lintian checks each of them.
listed=$(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* [^ ]* [^ ]* //p' "$changes")
grep -q '\.dsc$' <<<"$listed" || fail "$changes lists no .dsc"
deb=$dir/$(grep -m1 '^calc87_.*\.deb$' <<<"$listed") || fail "$changes lists no calc87 .deb"
# Lintian grumbles about root on stderr; the tags are on stdout.
lintian -I --pedantic "$changes" 2>"$work/lintian.err" | tee "$work/lintian.txt" || true
grep -v 'running with root privileges' "$work/lintian.err" >&2 || true
[ -s "$work/lintian.txt" ] || echo "lintian -I --pedantic: no tags on $(echo $listed)"
grep -q '^[EW]: ' "$work/lintian.txt" && fail "lintian reports errors or warnings"
# Its hardening tags are only informational, but each names a protection the binary lacks.
grep -q ' hardening-' "$work/lintian.txt" && fail "lintian finds missing hardening"

dpkg-deb -x "$deb" "$work/root"
bin=$work/root/usr/bin/calc87
hardening-check "$bin" | tee "$work/hardening.txt" || true
for protection in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
    'Read-only relocations' 'Immediate binding'; do
    grep -q "^ $protection: yes" "$work/hardening.txt" || fail "hardening-check: $protection is not yes"
done
dynamic=$(readelf -dW "$bin")
grep -Eq '\(FLAGS\) +.*BIND_NOW' <<<"$dynamic" || fail "no BIND_NOW: lazy binding leaves the GOT writable"
grep -Eq '\(FLAGS_1\) +Flags:.*PIE' <<<"$dynamic" || fail "not a position-independent executable"
readelf -lW "$bin" | grep -q GNU_RELRO || fail "no RELRO segment"
symbols=$(nm -D "$bin")
grep -q ' U __stack_chk_fail' <<<"$symbols" || fail "no stack protector (__stack_chk_fail not called)"
grep -Eq ' U __[a-z]+_chk@' <<<"$symbols" || fail "no fortified libc call (no *_chk symbol)"
readelf -SW "$bin" | grep -q '\.comment' && fail "the binary still has a .comment section"

# BIND_NOW on top of the default checks; PIE is GCC's own default here, which hardening-check
# shows on the binary above, so dpkg adds no -fPIE for blhc to find.
blhc --bindnow "$log" || fail "blhc finds compiler or linker calls without the hardening flags"
echo "deb lint OK: $(basename "$changes") lintian-clean; $(basename "$deb") PIE, stack-protected, fortified, RELRO, BIND_NOW; blhc clean"
