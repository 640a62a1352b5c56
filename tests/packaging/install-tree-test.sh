#!/usr/bin/env bash
# Installs the build into a scratch root and checks that each file is where a desktop looks
# for it: the exact file list, icon sizes matching their folders, and the tree as AppStream sees it.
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
echo "install tree OK: ${#expected[@]} files"
