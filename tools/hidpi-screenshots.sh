#!/usr/bin/env bash
# Screenshots of the calculator window at several scales, each on an X server of its own,
# for looking at by eye: captions unclipped, layout in proportion, text sharp.
#   tools/hidpi-screenshots.sh [build-dir]    (default build/dev; writes <build-dir>/hidpi/)
# Each line of <build-dir>/hidpi/sizes.txt gives a case, the window's size and the size
# that the designed 462x425 scaled by that case's factor would be.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/x-server.sh
build=${1:-build/dev}
app=$build/ui/calc87
[ -x "$app" ] || { echo "no $app: build first (cmake --preset dev && cmake --build --preset dev)" >&2; exit 1; }
out=$build/hidpi
mkdir -p "$out"
: >"$out/sizes.txt"

work=$(mktemp -d)
xvfb= pid=
stop() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    xvfb= pid=
}
trap 'stop; rm -rf "$work"' EXIT

# shot NAME FACTOR DPI [QT_SCALE_FACTOR]
shot() {
    local name=$1 factor=$2 dpi=$3 scale=${4:-}
    start_xvfb "$work" -dpi "$dpi" -screen 0 2560x1600x24
    # Qt on X takes its scale from Xft.dpi alone (Xvfb's -dpi does not reach it), in xrdb's
    # own "name:<tab>value" form, which is all that Qt parses.
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:"$'\t'"$dpi"$'\n'

    env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR ${scale:+QT_SCALE_FACTOR=$scale} "$app" 2>"$work/app.log" &
    pid=$!
    local window
    window=$(calculator_window) || { cat "$work/app.log" >&2; exit 1; }
    sleep 1  # let the first paint finish
    import -window "$window" "$out/$name.png"
    local size
    size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    awk -v n="$name" -v s="$size" -v f="$factor" \
        'BEGIN { printf "%-10s window %-9s designed x%s = %dx%d\n", n, s, f, 462 * f + 0.5, 425 * f + 0.5 }' \
        >>"$out/sizes.txt"
    stop
}

shot scale-1    1   96  1
shot scale-1.5  1.5 96  1.5
shot scale-2    2   96  2
shot dpi-192    2   192

cat "$out/sizes.txt"
echo "screenshots in $out/"
