# Sourced by the end-to-end scripts that drive the program on an X server (Xvfb, XWayland):
# whether a menu opened by a click on its title comes up right under that title, inside the
# window, and not where a window manager's frame would put it (over the title bar). The script
# defines point X Y (a click at that point of the screen) and on_x COMMAND... (an X client on
# the program's X server), and sets wx wy (the main window's client area on the screen) and
# top (the height of its menu bar).

# client_area WINDOW: x y w h of a window's client area on the screen.
client_area() {
    on_x xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# The program's mapped menu popup: a window of its own on the root that no window manager frames.
open_menu() {
    local w
    for w in $(on_x xwininfo -root -children | awk '/"calc87" "calc87"|"CALC.EXE" "CALC.EXE"/ { print $1 }'); do
        on_x xwininfo -stats -id "$w" | tr -s ' ' |
            grep -c -e 'Map State: IsViewable' -e 'Override Redirect State: yes' | grep -qx 2 &&
            echo "$w"
    done
    return 0
}
# x_pointer_near X Y: yes where the X server has the pointer within a pixel of X Y (a
# compositor's pointer moves in fractions of one), else where it has it.
x_pointer_near() {
    local px py
    read -r px py < <(on_x xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/')
    if ((px - $1 <= 1 && $1 - px <= 1 && py - $2 <= 1 && $2 - py <= 1)); then echo yes; else echo "$px $py"; fi
}
menu_is_open() { if [ -n "$(open_menu)" ]; then echo yes; fi; }
menu_under_title() {  # $1: what it is for, $2: x of the title in the menu bar
    point $((wx + $2)) $((wy + top / 2))
    local mx my
    await "$1: menu open" yes menu_is_open
    read -r mx my _ < <(client_area "$(open_menu)")
    [ "$mx" -ge "$wx" ] && [ "$mx" -le $((wx + $2)) ] && [ "$my" -ge $((wy + top / 2)) ] &&
        [ "$my" -le $((wy + top)) ] ||
        fail "$1: menu at $mx,$my, under its title at $((wx + $2)),$((wy + top / 2)) (window at $wx,$wy, menu bar $top high)"
}
