#!/usr/bin/env bash
# The real program under a headless Wayland compositor, sway with XWayland, on both of Qt's
# platforms: X11 through XWayland, which the program takes where an X server is reachable, and
# native Wayland. Clicks come from a virtual pointer, keys from wtype, screenshots from grim.
# Usage: wayland_end_to_end.sh CALC87_BINARY VIRTUAL_POINTER SCREENSHOT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
shots=$3
mkdir -p "$shots"
source "$here/script_harness.sh"
source "$here/menu_popup.sh"
show_failure_logs() {
    for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done
}
for tool in sway grim wtype Xwayland wl-paste xclip xprop xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash tools/install-deps.sh installs it)"
done

# sway refuses to run as root: then the whole session runs as an unprivileged user of its own.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    user=calc87-wayland-test
    id -u "$user" >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$user" 2>/dev/null || id -u "$user" >/dev/null
    as_user=(setpriv --reuid="$user" --regid="$user" --init-groups --)
fi
# Copies that the test's unprivileged user can run and read, whatever the build tree's
# permissions: the programs, and a suppressions file that a sanitizer build's settings name.
install -m 755 "$1" "$work/calc87"
install -m 755 "$2" "$work/virtual_pointer"
sanitizer_env=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    options=${!name:-}
    [ -n "$options" ] || continue
    if [[ $options =~ (^|:)suppressions=([^:]+) ]]; then
        suppressions=${BASH_REMATCH[2]}
        install -m 644 "$suppressions" "$work/$name.supp"
        options=${options/"suppressions=$suppressions"/"suppressions=$work/$name.supp"}
    fi
    sanitizer_env+=("$name=$options")
done
runtime=$work/runtime
mkdir -m 700 "$runtime"
[ ${#as_user[@]} -eq 0 ] || chown -R "$user:" "$work"

# Everything in the session sees only this environment, and a D-Bus session bus of its own
# (without one, Qt's Wayland teardown sometimes hung at exit).
session_env=(HOME="$work" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LC_ALL=C.UTF-8
             DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" "${sanitizer_env[@]}")
in_session() { "${as_user[@]}" env -i "${session_env[@]}" "$@"; }
# In the background, as the process itself, so that its id is the one to end.
start_in_session() { (exec "${as_user[@]}" env -i "${session_env[@]}" "$@") & pids+=($!); }
start_in_session dbus-daemon --session --nofork --address="unix:path=$runtime/bus" 2>"$work/dbus.log"

# Floating windows, as where a click on the main window once hid the box behind it.
cat >"$work/sway.config" <<EOF
output HEADLESS-1 mode 1280x1024 position 0 0
xwayland enable
for_window [title=".*"] floating enable
exec printf '%s %s\\n' "\$WAYLAND_DISPLAY" "\$DISPLAY" >"$work/displays"
EOF
start_in_session WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.config" >"$work/sway.log" 2>&1
await_true "sway did not start" test -s "$work/displays"
read -r wayland_display x_display <"$work/displays"
swaysock=$(ls "$runtime"/sway-ipc.*.sock)
session_env+=(WAYLAND_DISPLAY="$wayland_display" SWAYSOCK="$swaysock")

# A pointer and a keyboard that stay plugged in for the whole session: a device that comes and
# goes with each click or key takes the seat's pointer or keyboard away from the clients, and
# the click or key that comes with the new one can arrive before they have it back.
coproc pointer { exec "${as_user[@]}" env -i "${session_env[@]}" "$work/virtual_pointer" 1280 1024 2>"$work/pointer.log"; }
pids+=("$pointer_PID")
read -r -t "$await_seconds" ready <&"${pointer[0]}" && [ "$ready" = ready ] || fail "no virtual pointer"
start_in_session wtype -s 2000000

# The views sway shows, bottom to top: id, shell, X window, focused, x y w h of the client
# area, app id, name.
views() {
    in_session swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("pid") is not None:
            r, w = child["rect"], child["window_rect"]
            print(child["id"], child.get("shell"), child.get("window") or 0, int(child["focused"]),
                  r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"],
                  child.get("app_id") or "-", child["name"])
        walk(child)
walk(json.load(sys.stdin))'
}
# Which view has the focus and which is on top: "main" or "box" each.
front() {
    views | awk -v main="$main_id" '
        $4 == 1 { focused = ($1 == main ? "main" : "box") }
        { top = ($1 == main ? "main" : "box") }
        END { print focused, top }'
}
main_window_up() { views | awk '$NF == "Калькулятор" { print $2 }'; }
views_up() { views | wc -l; }

point() {  # x y: a click at that point of the screen, reached as a hand moves there
    pointer "move $(($1 - 3)) $(($2 - 3))"
    pointer "move $1 $2"
    pointer click
}
pointer() {  # a command to the virtual pointer; it answers once the compositor has it
    local reply
    echo "$1" >&"${pointer[1]}"
    read -r -t "$await_seconds" reply <&"${pointer[0]}" && [ "$reply" = ok ] || fail "pointer: $1: $reply"
    # A popup under XWayland took a click only once XWayland had the pointer on it.
    if [ "$platform" = xcb ] && [[ $1 == move* ]]; then
        await "pointer at ${1#move }" yes x_pointer_near ${1#move }
    fi
}
key() { in_session wtype "$@"; }
on_x() { in_session DISPLAY="$x_display" "$@"; }

# Keys by caption, at their designed places in the area below the menu.
declare -A key_x=([7]=24 [6]=136 ['*']=192 [=]=24 [C]=360)
declare -A key_y=([7]=64 [6]=112 ['*']=160 [=]=256 [C]=256)
click() { point $((wx + key_x[$1] + 24)) $((wy + top + key_y[$1] + 20)); }
# Copies the field and prints the clipboard, which may still hold what it held before the copy:
# for polling.
read_field() {
    point $((wx + 200)) $((wy + top + 34))
    key -M ctrl a c -m ctrl
    if [ "$platform" = xcb ]; then
        in_session DISPLAY="$x_display" xclip -o -selection clipboard
    else
        in_session wl-paste --no-newline
    fi
}
# A box comes up in front of the main window with the focus, titled $2; sets box_window and
# the box's client area bx by bw bh. sway gives a view mapped again a new id.
await_box() {  # $1: what it is for, $2: its title
    await "$1: box in front with the focus" "box box" front
    local name
    read -r _ _ box_window _ bx by bw bh _ name < <(views | awk -v main="$main_id" '$1 != main')
    check "$1: box title" "$name" "$2"
}
ok_button() { point $((bx + bw - 54)) $((by + bh - 26)); }
# How many popups the program shows (X11) or has had configured (Wayland, in its protocol log).
popups() {
    if [ "$platform" = xcb ]; then
        in_session DISPLAY="$x_display" xdotool search --onlyvisible --pid "$app" | wc -l
    else
        grep -c 'xdg_popup@[0-9]*\.configure(' "$work/app-$platform.log" || true
    fi
}
popup_added() { [ "$(popups)" -gt "$1" ] && echo yes; }  # $1: popups before
menu_item() {  # x of the menu's title in the menu bar
    local before
    before=$(popups)
    point $((wx + $1)) $((wy + top / 2))
    await "$platform: menu open" yes popup_added "$before"
    point $((wx + $1 + 10)) $((wy + top + 14))
}

run_calculator() {  # $1: the platform Qt should end up on; the rest: the environment to start with
    platform=$1
    shift
    start_in_session "$@" "$work/calc87" >"$work/app-$platform.log" 2>&1
    app=${pids[-1]}
    await "$platform: main window" "$([ "$platform" = xcb ] && echo xwayland || echo xdg_shell)" \
        main_window_up
    local app_id main_window
    read -r main_id _ main_window _ wx wy ww wh app_id _ < <(views)
    [ "$platform" = xcb ] || check "app id" "$app_id" org.calc87.Calc87
    await "$platform: main window focused" "main main" front

    await_top in_session grim -g "$wx,$wy ${ww}x$wh" "$work/window.png"

    for caption in 7 '*' 6 =; do click "$caption"; done
    await "$platform: 7 * 6 =" 42 read_field
    in_session grim "$work/screen.png"
    cp "$work/screen.png" "$shots/calc87-sway-$platform.png"

    # A fault: the box is the main window's child, and a click on the blocked window leaves it
    # in front with the focus; the click does nothing else.
    click C
    click =
    await_box "$platform: fault" calc87
    if [ "$platform" = xcb ]; then
        check "WM_TRANSIENT_FOR" "$(in_session DISPLAY="$x_display" xprop -id "$box_window" WM_TRANSIENT_FOR)" \
            "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$main_window")"
    else
        local main_toplevel
        main_toplevel=$(sed -n 's/.*xdg_toplevel@\([0-9]*\)\.set_title("Калькулятор").*/\1/p' \
            "$work/app-$platform.log" | tail -n 1)
        [ -n "$main_toplevel" ] || fail "no toplevel titled Калькулятор in the protocol log"
        grep -q "xdg_toplevel@[0-9]*\.set_parent(xdg_toplevel@$main_toplevel)" "$work/app-$platform.log" ||
            fail "the box's toplevel does not have the main window as parent"
    fi
    click 7
    await_box "$platform: fault after a click on the window" calc87
    in_session grim "$work/screen.png"
    cp "$work/screen.png" "$shots/calc87-sway-$platform-box-after-click.png"
    key -k Return
    await "$platform: fault box closed by Enter" 1 views_up
    await "$platform: main window focused after the fault box" "main main" front
    click 6
    await "$platform: the click behind the box did nothing" 6 read_field

    # The About box, closed by one click on its OK.
    menu_item 85
    await_box "$platform: About" Калькулятор
    ok_button
    await "$platform: About box closed by one click" 1 views_up
    await "$platform: main window focused after the About box" "main main" front

    # On X11 the program places its menus itself: each opens under its title.
    if [ "$platform" = xcb ]; then
        for title_x in 20 85; do
            menu_under_title "$platform: menu at $title_x" "$title_x"
            key -k Escape
            await "$platform: menu at $title_x closed" "" open_menu
        done
    fi

    # "Файл" -> "Выход" ends the program.
    menu_item 20
    local code=0
    timeout "$await_seconds" tail --pid="$app" -f /dev/null || fail "$platform: the program did not end"
    wait "$app" || code=$?
    check "$platform: exit code" "$code" 0
}

# Where an X server is reachable, the program takes it.
run_calculator xcb DISPLAY="$x_display"
# Wayland where the user asks for it, though X is there too.
run_calculator wayland DISPLAY="$x_display" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1
echo "1 passed, 0 failed"
