#!/usr/bin/env bash
# The real program on its own Xvfb, driven by real X input: without a window manager, then
# under openbox. Usage: xvfb_end_to_end.sh CALC87_BINARY SCREENSHOT_DIR
set -euo pipefail
binary=$(readlink -f "$1")
shots=$2
mkdir -p "$shots"
source "$(dirname "$0")/script_harness.sh"
await_pause=0.05
export LC_ALL=C.UTF-8

source "$(dirname "$0")/../../tools/x-server.sh"
source "$(dirname "$0")/menu_popup.sh"
on_x() { "$@"; }
point() { xdotool mousemove "$1" "$2" click 1; }
start_xvfb "$work" -screen 0 1280x1024x24
pids+=("$xvfb")

# Started under the name CALC.EXE, whose error boxes are titled "Calc".
ln -s "$binary" "$work/CALC.EXE"

geometry() {  # x y width height of a window, its frame included
    local info extents l=0 r=0 t=0 b=0
    info=$(xwininfo -id "$1")
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r l r t b <<<"$extents"
    local x y w h
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
title() { xprop -id "$1" -notype "$2" | sed -n 's/^[^=]* = "\(.*\)"$/\1/p'; }
find_window() { timeout "$await_seconds" xdotool search --sync --onlyvisible --name "$1" | head -1; }

run_calculator() {  # $1: a label for the screenshot
    "$work/CALC.EXE" &
    app=$!
    pids+=("$app")
    wid=$(find_window '^Калькулятор$') || fail "the main window did not appear"
    check "WM_NAME" "$(title "$wid" WM_NAME)" "Калькулятор"
    check "_NET_WM_NAME" "$(title "$wid" _NET_WM_NAME)" "Калькулятор"
    await "outer frame" "192 129 462 425" geometry "$wid"
    xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32x32 window icon"

    # Active at once, with or without a window manager, and typing goes into the field.
    await "main window focused at start" "$wid" xdotool getwindowfocus
    xdotool type 12
    await_top import -window "$wid" "$work/window.png"
    await "typed into the field" 12 read_field

    for caption in C 7 '*' 6 =; do click "$caption"; done
    await "7 * 6 =" 42 read_field
    # Nothing is pending: the display stays, and the key takes the focus from the field.
    keys_area >"$work/before.ppm"
    click =
    await_settled "the focus on =" "$work/before.ppm" keys_area
    import -window root -crop "462x425+192+129" +repage "$shots/calc87-$1.png"

    # A failure: the box titled after the executable, centred, and focus back afterwards.
    click C
    click =
    local box
    box=$(find_window '^Calc$') || fail "no error box"
    check "error box title" "$(title "$box" _NET_WM_NAME)" "Calc"
    # Placed again once the window manager's frame is known.
    await "error box centred on the screen" yes centred "$box"
    # A child of the main window; a click on that window leaves the box in front with the
    # focus, and does nothing else.
    check "error box transient for" "$(xprop -id "$box" -notype WM_TRANSIENT_FOR)" \
        "WM_TRANSIENT_FOR: window id # $(printf '0x%x' "$wid")"
    click 7
    await "error box focused after a click on the window" "$box" xdotool getwindowfocus
    if [ "$1" = openbox ]; then
        await "error box on top after a click on the window" "$(printf '0x%x' "$box")" sh -c \
            "xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //'"
    fi
    xdotool key Return
    await "error box closed" "" sh -c "xdotool search --onlyvisible --name '^Calc\$'"
    await "main window focused after the box" "$wid" xdotool getwindowfocus
    click 6
    await "the click behind the box did nothing" 6 read_field

    # Messages far too long for a label: the box still fits on the screen, centred.
    long_message_box "$1" spaced "$long_spaced"
    long_message_box "$1" unspaced "$long_unspaced"
    click C
}

# A paragraph pasted into the field, then "=": the box for its conversion error.
long_message_box() {  # $1 $2: labels for the screenshot, $3: a file with the text
    local clip box bx by bw bh length
    xclip -quiet -selection clipboard -i "$3" >/dev/null 2>&1 &
    clip=$!
    pids+=("$clip")
    xdotool mousemove --window "$wid" 200 $((top + 34)) click 1 key ctrl+a ctrl+v
    await "pasted $2 text" "$(wc -c <"$3")" pasted_length "$clip"
    click =
    box=$(find_window '^Calc$') || fail "no box for the $2 text"
    # Placed again once the window manager's frame is known.
    await "box for the $2 text centred on the screen" yes centred "$box"
    read -r bx by bw bh < <(geometry "$box")
    [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le 1280 ] && [ $((by + bh)) -le 1024 ] ||
        fail "box for the $2 text at $bx,$by ${bw}x$bh does not fit the 1280x1024 screen"
    # Taller than a one-line box: the text arrived, in the scrolling area.
    [ "$bh" -gt 300 ] || fail "box for the $2 text is only ${bw}x$bh"
    import -window root -crop "${bw}x$bh+$bx+$by" +repage "$shots/calc87-$1-long-$2.png"
    xdotool key Return
    await "box for the $2 text closed" "" sh -c "xdotool search --onlyvisible --name '^Calc\$'"
    await "main window focused after the $2 box" "$wid" xdotool getwindowfocus
}
long_spaced=$work/spaced.txt
long_unspaced=$work/unspaced.txt
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "ab " }' >"$long_spaced"      # 60 KB
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "7" }' >"$long_unspaced"       # 20 KB

centred() {  # prints yes for a window centred on the 1280x1024 screen, else where it is
    local x y w h
    read -r x y w h < <(geometry "$1")
    if [ $((x + w / 2 - 640)) -ge -1 ] && [ $((x + w / 2 - 640)) -le 1 ] &&
        [ $((y + h / 2 - 512)) -ge -1 ] && [ $((y + h / 2 - 512)) -le 1 ]; then
        echo yes
    else
        echo "at $x,$y ${w}x$h"
    fi
}

source "$(dirname "$0")/x11_keys.sh"
# The keys of the main window, where no caret blinks, as a PPM (no time stamps) on standard
# output.
keys_area() { import -window "$wid" -crop "462x300+0+$((top + 50))" +repage ppm:-; }
# await_settled WHAT BEFORE COMMAND...: COMMAND prints a picture; polls it until it differs
# from the picture in the file BEFORE and then comes out the same twice in a row, so that what
# an input changed has been painted. Leaves it in $work/settled.ppm.
differs_from() { "${@:2}" >"$work/settled.ppm" && ! cmp -s "$1" "$work/settled.ppm"; }
same_twice() {
    cp "$work/settled.ppm" "$work/settled-before.ppm"
    "$@" >"$work/settled.ppm" && cmp -s "$work/settled-before.ppm" "$work/settled.ppm"
}
await_settled() {
    await_true "$1: nothing changed" differs_from "$2" "${@:3}"
    await_true "$1: the picture did not settle" same_twice "${@:3}"
}
# The field's length, once the copy has taken the clipboard from the xclip (pid $1) that served
# the paste: that xclip ends when it loses the clipboard.
pasted_length() {
    read_field >"$work/field"
    ! kill -0 "$1" 2>/dev/null && wc -c <"$work/field"
}
expect_exit_zero() {
    local code=0
    timeout "$await_seconds" tail --pid="$app" -f /dev/null || fail "the program did not end"
    wait "$app" || code=$?
    check "exit code" "$code" 0
}

# Without a window manager; "Файл" -> "Выход" ends the program.
run_calculator plain
xdotool mousemove --window "$wid" 20 $((top / 2)) click 1
await "menu open" 2 sh -c "xdotool search --onlyvisible --pid $app | wc -l"
xdotool key Down Return
expect_exit_zero

# Under a window manager, which adds its frame; the close request ends the program too.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
await "openbox running" yes sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && echo yes"
run_calculator openbox
# Inside openbox's frame, which it reports, each menu opens under its title.
read -r wx wy _ < <(client_area "$wid")
for title_x in 20 85; do
    menu_under_title "openbox: menu at $title_x" "$title_x"
    xdotool key Escape
    await "openbox: menu at $title_x closed" "" open_menu
done
xdotool key --window "$wid" alt+F4 2>/dev/null || xdotool key alt+F4
expect_exit_zero
echo "1 passed, 0 failed"
