#!/usr/bin/env bash
# Installs the build into a scratch root and checks that each file is where a desktop looks
# for it: the exact file list, icon sizes matching their folders, the tree as AppStream sees it,
# and the manual page as man shows it.
set -euo pipefail
build=$1
id=org.calc87.Calc87
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/calc87
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    share/man/man1/calc87.1.gz
    share/doc/calc87/copyright
    share/doc/calc87/changelog.gz
)
for size in 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
if ! diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort); then
    echo "FAIL: the installed files differ from the expected list (- expected, + installed)"
    exit 1
fi
[ -x "$prefix/bin/calc87" ] || { echo "FAIL: bin/calc87 is not executable"; exit 1; }

for png in "$prefix"/share/icons/hicolor/*x*/apps/$id.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    dims=$(file -b "$png" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
    [ "$dims" = "$folder" ] || { echo "FAIL: $folder icon is ${dims:-not a PNG}"; exit 1; }
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate-tree --no-net --strict "$root"

# gzip -9n: no file name, no time stamp, best compression, so two builds give the same bytes.
for gz in "$prefix/share/man/man1/calc87.1.gz" "$prefix/share/doc/calc87/changelog.gz"; do
    header=$(od -An -tx1 -N10 "$gz" | tr -d ' \n')
    [ "$header" = 1f8b0800000000000203 ] || { echo "FAIL: $gz has gzip header $header, not gzip -9n's"; exit 1; }
done

# As lintian renders it: any groff warning fails, and so does a page without the sections
# that say what the program is, how it starts and how it ends.
page=$prefix/share/man/man1/calc87.1.gz
# man-db's seccomp sandbox kills man under libfaketime, which reproducibility checks run with.
export MAN_DISABLE_SECCOMP=1
rendered=$root/calc87.1.txt
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    >/dev/null 2>"$root/man.err"
[ ! -s "$root/man.err" ] || { cat "$root/man.err"; echo "FAIL: man warns about calc87(1)"; exit 1; }
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >"$rendered"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT 'EXIT STATUS'; do
    grep -q "^$heading\$" "$rendered" || { echo "FAIL: calc87(1) has no $heading section"; exit 1; }
done
whatis=$(lexgrog "$page")
[ "$whatis" = "$page: \"calc87 - scientific calculator with 80-bit extended precision\"" ] \
    || { echo "FAIL: whatis entry: $whatis"; exit 1; }
echo "install tree OK: ${#expected[@]} files"
