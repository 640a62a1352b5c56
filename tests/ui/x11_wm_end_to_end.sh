#!/usr/bin/env bash
# The real program under one more X11 window manager on its own Xvfb, driven by real X input:
# marco (MATE's), or the test's own window manager that reports its frame only after it has
# mapped and placed the window (x11/late_frame_wm.cpp). The outer size, the fault box centred,
# in front and focused after a click on the window, and Return closing it.
# Usage: x11_wm_end_to_end.sh CALC87_BINARY SCREENSHOT_DIR marco|LATE_FRAME_WM_BINARY
set -euo pipefail
# The window manager needs a session bus; the program gets the same one, as on a desktop.
if [ -z "${CALC87_IN_SESSION:-}" ]; then
    CALC87_IN_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
binary=$(readlink -f "$1")
shots=$2
wm=$3
mkdir -p "$shots"
here=$(dirname "$0")
source "$here/script_harness.sh"
source "$here/../../tools/x-server.sh"
source "$here/x11_keys.sh"
# A sanitizer build on a loaded machine: up to 30 s for each thing awaited.
await_pause=0.3
export LC_ALL=C.UTF-8
show_failure_logs() {
    import -window root "$shots/calc87-$name-failure.png" 2>/dev/null || true
    for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done
}
for tool in xdotool xprop xwininfo xclip import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash tools/install-deps.sh installs it)"
done

if [ "$wm" = marco ]; then
    name=marco
    command -v marco >/dev/null || fail "marco is missing (bash tools/install-deps.sh installs it)"
    # Its settings from their schemas' defaults, kept in memory; no compositing on Xvfb.
    start_wm() { GSETTINGS_BACKEND=memory marco --replace --no-composite; }
else
    name=late-frame
    start_wm() { "$wm"; }
fi

start_xvfb "$work" -screen 0 1280x1024x24
pids+=("$xvfb")
start_wm >"$work/wm.log" 2>&1 &
pids+=($!)
await "$name managing the screen" yes sh -c \
    "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && echo yes"
ln -s "$binary" "$work/CALC.EXE"

geometry() {  # x y width height of a window with the frame it reports, once it reports it
    local l r t b extents
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    [ -n "$extents" ] || { echo "no frame reported"; return; }
    IFS=, read -r l r t b <<<"$extents"
    xwininfo -id "$1" | awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x - l, y - t, w + l + r, h + t + b }'
}
centred() {  # yes for a window centred on the 1280x1024 screen within a pixel, else where it is
    local x y w h
    read -r x y w h < <(geometry "$1")
    [ "$x" != no ] || { echo "no frame reported"; return; }
    local dx=$((x + w / 2 - 640)) dy=$((y + h / 2 - 512))
    if [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]; then echo yes; else echo "at $x,$y ${w}x$h"; fi
}
find_window() { timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1; }
gone() { xdotool search --onlyvisible --name "$1" || true; }
focused() { xdotool getwindowfocus; }
on_top() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //'; }

"$work/CALC.EXE" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
wid=$(find_window '^Калькулятор$') || fail "the main window did not appear"
# The frame's corner at the designed place, the frame included in the designed size.
await "$name: outer frame" "192 129 462 425" geometry "$wid"
await "$name: main window focused at start" "$wid" focused
await_top import -window "$wid" "$work/window.png"
for caption in C 7 '*' 6 =; do click "$caption"; done
await "$name: 7 * 6 =" 42 read_field
import -window root -crop "462x425+192+129" +repage "$shots/calc87-$name.png"

# A fault: its box centred, its frame included, and kept in front with the focus.
click C
click =
box=$(find_window '^Calc$') || fail "no error box"
await "$name: error box centred on the screen" yes centred "$box"
check "$name: error box transient for" "$(xprop -id "$box" -notype WM_TRANSIENT_FOR)" \
    "WM_TRANSIENT_FOR: window id # $(printf '0x%x' "$wid")"
await "$name: error box focused" "$box" focused
click 7
await "$name: error box focused after a click on the window" "$box" focused
if [ "$name" = marco ]; then
    await "$name: error box on top after a click on the window" "$(printf '0x%x' "$box")" on_top
fi
xdotool key Return
await "$name: error box closed" "" gone '^Calc$'
await "$name: main window focused after the box" "$wid" focused
click 6
await "$name: the click behind the box did nothing" 6 read_field

# A box that lays a long text out: centred, frame and final size included.
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "ab " }' >"$work/spaced.txt"
xclip -quiet -selection clipboard -i "$work/spaced.txt" >/dev/null 2>&1 &
clip=$!
pids+=("$clip")
await "$name: long text on the clipboard" "$(wc -c <"$work/spaced.txt")" sh -c \
    "xclip -o -selection clipboard | wc -c"
xdotool mousemove --window "$wid" 200 $((top + 34)) click 1 key ctrl+a ctrl+v
# Copied back whole: the copy takes the clipboard from the xclip that served the paste, which
# then ends.
pasted_length() { read_field >"$work/field" && ! kill -0 "$clip" 2>/dev/null && wc -c <"$work/field"; }
await "$name: long text pasted" "$(wc -c <"$work/spaced.txt")" pasted_length
click =
box=$(find_window '^Calc$') || fail "no box for the long text"
await "$name: box for the long text centred on the screen" yes centred "$box"
xdotool key Return
await "$name: box for the long text closed" "" gone '^Calc$'

# "Файл" -> "Выход" ends the program with 0.
await "$name: main window focused after the long box" "$wid" focused
xdotool mousemove --window "$wid" 20 $((top / 2)) click 1
await "$name: menu open" 2 sh -c "xdotool search --onlyvisible --pid $app | wc -l"
xdotool key Down Return
code=0
timeout 30 tail --pid="$app" -f /dev/null || fail "the program did not end"
wait "$app" || code=$?
check "$name: exit code" "$code" 0
echo "1 passed, 0 failed"
