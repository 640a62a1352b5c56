#!/usr/bin/env bash
# The real program under the real screen reader: Orca, with speech-dispatcher and espeak-ng
# speaking into a null sound device, on the private X server and buses of
# accessibility_session.sh with openbox, in Russian. It is driven from the keyboard as a blind
# user drives it (Tab to a key, Space to press it), and each check reads what Orca says: the
# "SPEECH OUTPUT" lines of its debug log.
# Usage: orca_test.sh CALC87_BINARY, with LOCPATH naming a directory that holds ru_RU.UTF-8.
set -euo pipefail
binary=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/script_harness.sh"
show_failure_logs() {
    [ -f "$work/orca.log" ] && { echo "Orca said:"; grep -a 'SPEECH OUTPUT' "$work/orca.log"; }
}

for tool in orca speech-dispatcher espeak-ng openbox xdotool script; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash tools/install-deps.sh installs it)"
done
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    fail "speech-dispatcher-espeak-ng is missing (bash tools/install-deps.sh installs it)"
[ -f "${LOCPATH:-}/ru_RU.UTF-8/LC_CTYPE" ] || fail "LOCPATH names no generated ru_RU.UTF-8"

# A home of its own: Orca starts on its defaults, and ALSA's default device writes the sound
# nowhere, so no sound card is needed.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"
echo 'pcm.!default { type file; slave.pcm "null"; file "|cat >/dev/null"; format "raw" }' \
    >"$HOME/.asoundrc"
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8

source "$here/accessibility_session.sh"
start_accessibility_session
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)

cp -r /etc/speech-dispatcher "$work/speechd"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\n' >>"$work/speechd/speechd.conf"
mkdir "$work/speechd-log"
speech-dispatcher -s -t 0 -C "$work/speechd" -L "$work/speechd-log" 2>"$work/speechd.err" &
pids+=($!)
await_true "speech-dispatcher did not start" 200 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"

# Orca writes its debug log line by line only to a terminal, so it gets one from script, which
# passes its end on to Orca.
log=$work/orca.log
started=$(date +%s%N)
script -qfec "orca --replace --debug-file=/dev/stdout -u $(printf %q "$work/orca")" "$log" \
    </dev/null >/dev/null 2>&1 &
pids+=($!)
await_true "Orca did not start speaking" 600 grep -aq 'SPEECH OUTPUT' "$log"
echo "Orca spoke after $((($(date +%s%N) - started) / 1000000)) ms"

# What Orca has said since the last check; each check moves past what it found.
heard=0
said_since() { tail -n "+$((heard + 1))" "$log" | grep -a 'SPEECH OUTPUT:' || true; }
expect() {  # expect TEXT [TENTHS]: Orca says TEXT within TENTHS tenths of a second (20 s)
    hears "$@" || fail "Orca did not say \"$1\"; since the last check it said: $(said_since)"
}
hears() {  # hears TEXT [TENTHS]: like expect, but only answers whether Orca said it
    local found
    for _ in $(seq "${2:-200}"); do
        found=$(tail -n "+$((heard + 1))" "$log" | grep -a -n -F -- "$1" |
            grep -a 'SPEECH OUTPUT:' | head -n 1 | cut -d: -f1 || true)
        if [ -n "$found" ]; then
            heard=$((heard + found))
            return 0
        fi
        sleep 0.1
    done
    return 1
}
notifications() {  # notifications FROM TO: how many notifications Orca spoke on those log lines
    sed -n "$(($1 + 1)),$2p" "$log" | grep -a -c "SPEECH OUTPUT: 'уведомление" || true
}
key() { xdotool key "$@"; }
# Tab or Shift+Tab COUNT times, as fast as a practised user, to the key Orca then names.
walk() {  # walk Tab|shift+Tab COUNT NAME
    local presses=()
    for _ in $(seq "$2"); do presses+=("$1"); done
    xdotool key --delay 150 "${presses[@]}"
    expect "'$3 нажимаемая кнопка"
}

# Started under the name CALC.EXE, whose error boxes are titled "Calc".
ln -s "$binary" "$work/CALC.EXE"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$work/CALC.EXE" >"$work/calc87.log" 2>&1 &
pids+=($!)
calculator_window >/dev/null || fail "the main window did not appear"
expect "'Калькулятор рамка"
expect "'дисплей текст"

# The field, tabbed into, is read whole: Qt's own runs made Orca drop the last character.
xdotool type 12345
expect "'5 '"
walk Tab 1 семь
key shift+Tab
expect "'12345 выделен"

# The key that clears the display: the emptied display is spoken with a word.
walk shift+Tab 6 очистить
key space
expect "'уведомление пусто"

# Only the focused key is the default one, and with the field focused none is.
key Insert+KP_Enter Insert+KP_Enter
expect "'Кнопка по умолчанию очистить'"
walk Tab 5 "логарифм по основанию"
key Tab
expect "'дисплей текст"
from=$heard
key Insert+KP_Enter Insert+KP_Enter
expect "'авторы строка состояния"
walk Tab 1 семь
sed -n "$((from + 1)),${heard}p" "$log" | grep -aq 'SPEECH OUTPUT: .*умолчанию' &&
    fail "with the field focused a key was said to be the default one"

# 7 × 6 = 42, each changed display spoken once.
key space
expect "'уведомление 7."
walk Tab 12 умножить
key space
expect "'уведомление пусто"
walk shift+Tab 7 шесть
key space
expect "'уведомление 6."
walk Tab 9 равно
from=$heard
key space
expect "'уведомление 42."
result=$heard
# Nothing is pending now, so the display stays and nothing more is said.
key space
walk shift+Tab 1 разделить
[ "$(notifications "$from" "$heard")" -eq 1 ] || fail "42 was not spoken exactly once"

# A fault is spoken by its box alone, and the focus comes back to the key.
key space
expect "'уведомление пусто"
walk shift+Tab 4 ноль
key space
expect "'уведомление 0."
walk Tab 5 равно
from=$heard
key space
expect "Floating point division by zero."
expect "'OK нажимаемая кнопка"
key Return
expect "'равно нажимаемая кнопка"
[ "$(notifications "$from" "$heard")" -eq 0 ] || fail "the display was announced for a failing key"

# The menu bar's entries are announced as menus.
# On a loaded machine Qt may miss the lone Alt that opens the bar; a user presses it again.
for try in 1 2 3; do
    xdotool keydown alt sleep 0.5 keyup alt
    hears "'Файл всплывающее меню" 50 && break
    [ "$try" -lt 3 ] || fail "Alt did not open the menu bar; Orca said: $(said_since)"
done
key Right
expect "'Справка всплывающее меню"
key Left
expect "'Файл всплывающее меню"
key Down
expect "'Выход"
key Escape
expect "'Файл всплывающее меню"
key Escape
expect "'равно нажимаемая кнопка"

echo "Orca said:"
sed -n "1,${heard}p" "$log" | grep -a 'SPEECH OUTPUT:' | sed 's/^[0-9:.]* - SPEECH OUTPUT: //'
echo "passed; 42 was spoken at log line $result"
