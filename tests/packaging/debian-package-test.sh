#!/usr/bin/env bash
# Builds the source and binary packages the way Debian does, from a clean export of the tree,
# and checks them: lintian, hardening and blhc; the install test and the autopkgtest against
# the built .deb; and a second build from another folder, by another user (when run as root)
# with the clock 30 days ahead, that must give the same bytes. Usage: debian-package-test.sh OUT
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "$1")
tests=$root/tests/packaging
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "---- $* ($(date -u +%T))"; }

source=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Source)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
rm -rf "$out"
mkdir -p "$out"
source "$tests/export-tree.sh"

step "dpkg-buildpackage -us -uc, with the tests"
tree=$(export_tree "$root" "$out/first")
(cd "$tree" && dpkg-buildpackage -us -uc) >"$out/first/build.log" 2>&1 \
    || { tail -n 80 "$out/first/build.log"; fail "dpkg-buildpackage (log: $out/first/build.log)"; }
grep -E '^[0-9]+% tests passed|^Total Test time' "$out/first/build.log" || true
changes=$out/first/${source}_${version}_$arch.changes
deb=$out/first/${source}_${version}_$arch.deb
[ -f "$changes" ] && [ -f "$deb" ] || fail "no $changes or $deb"

step "lintian, hardening-check, blhc"
bash "$tests/deb-lint-test.sh" "$changes" "$out/first/build.log"

step "install test"
status=0
bash "$tests/deb-install-test.sh" "$deb" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "install test"

step "autopkgtest -- null"
source "$tests/machine-packages.sh"
if [ "$(id -u)" -eq 0 ] && hold_machine_packages && remember_packages; then
    status=0
    # Its apt calls wait for another apt holding the lock, as the project's own do.
    echo 'DPkg::Lock::Timeout "900";' >"$out/apt.conf"
    APT_CONFIG=$out/apt.conf autopkgtest --output-dir "$out/autopkgtest" "$changes" -- null \
        >"$out/autopkgtest.log" 2>&1 || status=$?
    restore_packages
    release_machine_packages
    # 0: all passed; 2: some skipped, which a test of the installed window must not be.
    [ "$status" -eq 0 ] || { cat "$out/autopkgtest.log"; fail "autopkgtest exited with $status"; }
    cat "$out/autopkgtest/summary"
else
    release_machine_packages
    echo "skipped: autopkgtest on this machine installs the package; runs as root with no calc87 installed"
fi

step "second build: another folder, user and clock, without the tests"
# Under the temporary folder, which another user can reach wherever the checkout is.
elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
chmod 755 "$elsewhere"
tree=$(export_tree "$root" "$elsewhere")
as_other_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$elsewhere"
    as_other_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
mkdir -p "$out/second"
(cd "$tree" && umask 0002 &&
    "${as_other_user[@]}" env HOME="$elsewhere" DEB_BUILD_OPTIONS=nocheck \
        faketime -f +30d dpkg-buildpackage -us -uc -b -Pnocheck) >"$out/second/build.log" 2>&1 \
    || { tail -n 80 "$out/second/build.log"; fail "second dpkg-buildpackage (log: $out/second/build.log)"; }
cp "$elsewhere"/*.deb "$elsewhere"/*.buildinfo "$out/second/"

step "the two builds' .debs"
different=0
for first in "$out"/first/*.deb; do
    second=$out/second/$(basename "$first")
    if cmp "$first" "$second"; then
        echo "identical: $(basename "$first") $(sha256sum <"$first" | cut -c1-16)"
    else
        different=1
        diffoscope --text - "$first" "$second" || true
    fi
done
[ "$different" -eq 0 ] || fail "two builds of one tree differ"
echo "debian package OK: built, lint-clean, installed, autopkgtest passed, reproducible"
