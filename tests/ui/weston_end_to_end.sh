#!/usr/bin/env bash
# The real program under weston 10 with XWayland, on X11 as the program takes it there. weston
# runs as a window of its own Xvfb (its X11 backend), which gives it a seat: xdotool sends real
# clicks and keys to that Xvfb, and weston hands them to the program. Everything of the
# program is looked at on weston's XWayland.
# Usage: weston_end_to_end.sh CALC87_BINARY SCREENSHOT_DIR
set -euo pipefail
binary=$(readlink -f "$1")
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/script_harness.sh"
source "$(dirname "$0")/../../tools/x-server.sh"
source "$(dirname "$0")/menu_popup.sh"
show_failure_logs() {
    DISPLAY=$outer import -window root "$shots/calc87-weston-failure.png" 2>/dev/null || true
    for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done
}
for tool in weston Xwayland xdotool xwininfo xprop xclip import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash tools/install-deps.sh installs it)"
done
export LC_ALL=C.UTF-8

start_xvfb "$work" -screen 0 1400x1100x24  # room beside weston's 1280 x 1024
pids+=("$xvfb")
outer=$DISPLAY
runtime=$work/runtime
mkdir -m 700 "$runtime"
# No panel, so that no stray click starts its terminal; no locking when idle.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\n' >"$work/weston.ini"
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --xwayland \
    --config="$work/weston.ini" --socket=calc87-weston --width=1280 --height=1024 \
    >"$work/weston.log" 2>&1 &
pids+=($!)
await "weston's XWayland" yes sh -c "grep -q 'xserver listening on display' '$work/weston.log' && echo yes"
inner=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
# Input goes to weston's window on the outer server; what the program shows is read on the inner.
on_x() { DISPLAY=$inner "$@"; }
# A click at that point of the screen, reached as a hand moves there: XWayland took a click on
# a window the pointer had just entered only once it had the pointer there itself.
point() {
    await "pointer at $(($1 - 3)),$(($2 - 3))" yes move_to $(($1 - 3)) $(($2 - 3))
    await "pointer at $1,$2" yes move_to "$1" "$2"
    DISPLAY=$outer xdotool click 1
}
move_to() {  # x y: moves the pointer; yes once XWayland has it there
    DISPLAY=$outer xdotool mousemove "$@"
    x_pointer_near "$@"
}
# weston follows the pointer once it has entered its window, which is smaller than the screen;
# yes once XWayland has it at x y.
enter_weston() {
    DISPLAY=$outer xdotool mousemove 1350 1050 mousemove "$@"
    x_pointer_near "$@"
}
key() { DISPLAY=$outer xdotool key "$@"; }
focused() { on_x xdotool getwindowfocus; }
find_window() { on_x timeout "$await_seconds" xdotool search --sync --onlyvisible --name "$1" | head -1; }
gone() { on_x xdotool search --onlyvisible --name "$1" || true; }

# Keys by caption, at their designed places in the area below the menu.
declare -A key_x=([7]=24 [6]=136 ['*']=192 [=]=24 [C]=360)
declare -A key_y=([7]=64 [6]=112 ['*']=160 [=]=256 [C]=256)
click() { point $((wx + key_x[$1] + 24)) $((wy + top + key_y[$1] + 20)); }
read_field() {
    point $((wx + 200)) $((wy + top + 34))
    key ctrl+a ctrl+c
    on_x xclip -o -selection clipboard
}
DISPLAY=$inner "$binary" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
wid=$(find_window '^Калькулятор$') || fail "the main window did not appear"
# weston puts its frame's corner at the designed 192,129; the client area is inside its
# 6 px border and 27 px title bar, and keeps 462 x 425, as weston reports no frame extents.
await "client area" "198 156 462 425" client_area "$wid"
await "main window focused at start" "$wid" focused
read -r wx wy _ < <(client_area "$wid")
await "weston following the pointer" yes enter_weston $((wx + 200)) $((wy + 200))
await_top on_x import -window "$wid" "$work/window.png"

for caption in 7 '*' 6 =; do click "$caption"; done
await "7 * 6 =" 42 read_field
DISPLAY=$outer import -window root "$shots/calc87-weston-xcb.png"

menu_under_title "Файл" 20
key Escape
await "Файл closed" "" open_menu

# A fault: its box is in front with the focus, also after a click on the blocked window.
click C
click =
box=$(find_window '^calc87$') || fail "no error box"
check "error box transient for" "$(on_x xprop -id "$box" -notype WM_TRANSIENT_FOR)" \
    "WM_TRANSIENT_FOR: window id # $(printf '0x%x' "$wid")"
await "error box focused" "$box" focused
click 7
await "error box focused after a click on the window" "$box" focused
key Return
await "error box closed" "" gone '^calc87$'
await "main window focused after the box" "$wid" focused
click 6
await "the click behind the box did nothing" 6 read_field

# The About box, from its menu, which also opens under its title.
menu_under_title "Справка" 85
point $((wx + 95)) $((wy + top + 14))
await "About box" 2 sh -c "DISPLAY=$inner xdotool search --onlyvisible --name '^Калькулятор\$' | wc -l"
key Return
await "main window focused after the About box" "$wid" focused

# "Файл" -> "Выход" ends the program.
menu_under_title "Файл" 20
point $((wx + 30)) $((wy + top + 14))
code=0
timeout "$await_seconds" tail --pid="$app" -f /dev/null || fail "the program did not end"
wait "$app" || code=$?
check "exit code" "$code" 0
echo "1 passed, 0 failed"
