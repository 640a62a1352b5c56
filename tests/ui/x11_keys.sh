# Sourced by the end-to-end scripts that drive the program on an X server of their own with
# xdotool: the keys by caption, at their designed places in the area below the menu, and the
# field read through the clipboard. The script sets wid (the main window) and top (the height
# of its menu bar).
declare -A key_x=([7]=24 [6]=136 ['*']=192 [=]=24 [C]=360)
declare -A key_y=([7]=64 [6]=112 ['*']=160 [=]=256 [C]=256)
click() { xdotool mousemove --window "$wid" $((key_x[$1] + 24)) $((top + key_y[$1] + 20)) click 1; }
# Copies the field and prints the clipboard, which may still hold what it held before the copy:
# for polling.
read_field() {
    xdotool mousemove --window "$wid" 200 $((top + 34)) click 1 key ctrl+a ctrl+c
    xclip -o -selection clipboard
}
