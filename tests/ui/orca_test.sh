#!/usr/bin/env bash
# The real program under the real screen reader: Orca, with speech-dispatcher and espeak-ng
# speaking into a null sound device, on the private X server and buses of
# accessibility_session.sh with openbox, in the language of LOCALE. It is driven from the
# keyboard as a blind user drives it (Tab to a key, Space to press it), and each check reads
# what Orca says (the "SPEECH OUTPUT" lines of its debug log) or what speech-dispatcher made of
# it for the voice (its log's "after:" lines).
# Usage: orca_test.sh CALC87_BINARY LOCALE, LOCALE ru_RU.UTF-8 or en_US.UTF-8, with LOCPATH
# naming a directory that holds it.
set -euo pipefail
binary=$(readlink -f "$1")
locale=$2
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
[ -f "${LOCPATH:-}/$locale/LC_CTYPE" ] || fail "LOCPATH names no generated $locale"

# What Orca says in each language: its words, and the program's. The words of speech-dispatcher
# for ":" and ";" are never to be heard.
declare -A w
case $locale in
ru_RU.UTF-8)
    w=([frame]="Калькулятор рамка" [field]="дисплей текст" [button]="нажимаемая кнопка"
       [notice]="уведомление" [default_is]="Кнопка по умолчанию " [bar]="авторы строка состояния"
       [menu]="всплывающее меню" [about]="О программе диалог" [alarm]="тревога"
       [selected]="выделен" [unselected]="Текст не выделен" [colon]="двоеточие"
       [semicolon]="точка с запятой" [empty]="пусто" [seven]="семь" [five]="пять" [six]="шесть"
       [zero]="ноль" [times]="умножить" [divide]="разделить" [equals]="равно" [comma]="десятичная запятая"
       [clear]="очистить" [log]="логарифм по основанию") ;;
en_US.UTF-8)
    w=([frame]="Calculator frame" [field]="display text" [button]="push button"
       [notice]="notification" [default_is]="Default button is " [bar]="credits statusbar"
       [menu]="popup menu" [about]="About dialog" [alarm]="alert"
       [selected]="selected" [unselected]="Text unselected" [colon]="colon"
       [semicolon]="semi" [empty]="empty" [seven]="seven" [five]="five" [six]="six"
       [zero]="zero" [times]="times" [divide]="divided by" [equals]="equals" [comma]="comma"
       [clear]="clear" [log]="logarithm to a base") ;;
*) fail "no words for $locale" ;;
esac

# A home of its own: Orca starts on its defaults, and ALSA's default device writes the sound
# nowhere, so no sound card is needed.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"
echo 'pcm.!default { type file; slave.pcm "null"; file "|cat >/dev/null"; format "raw" }' \
    >"$HOME/.asoundrc"
export LANG=$locale LC_ALL=$locale

source "$here/accessibility_session.sh"
start_accessibility_session
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)

cp -r /etc/speech-dispatcher "$work/speechd"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\n' >>"$work/speechd/speechd.conf"
mkdir "$work/speechd-log"
# Log level 5 logs each text as the voice gets it.
speech-dispatcher -s -t 0 -C "$work/speechd" -L "$work/speechd-log" -l 5 2>"$work/speechd.err" &
pids+=($!)
await_true "speech-dispatcher did not start" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"

# A starting Orca kills every other Orca of its user (`orca --replace`, and without it it will
# not start), whichever session it serves: one Orca test at a time on the whole machine, also
# across checkouts and CTest runs, which RESOURCE_LOCK alone does not reach.
exec 8>"/tmp/calc87-orca-test-$(id -u).lock"
flock -w 420 8 || fail "another Orca test held the machine's Orca for 7 minutes"

# Orca writes its debug log line by line only to a terminal, so it gets one from script, which
# passes its end on to Orca.
log=$work/orca.log
started=$(date +%s%N)
script -qfec "orca --replace --debug-file=/dev/stdout -u $(printf %q "$work/orca")" "$log" \
    </dev/null >/dev/null 2>&1 &
pids+=($!)
await_true "Orca did not start speaking" grep -aq 'SPEECH OUTPUT' "$log"
echo "Orca spoke after $((($(date +%s%N) - started) / 1000000)) ms"

# What Orca has said since the last check; each check moves past what it found.
heard=0
said_since() { tail -n "+$((heard + 1))" "$log" | grep -a 'SPEECH OUTPUT:' || true; }
expect() {  # expect TEXT: Orca says TEXT within the harness's bound
    hears "$1" "$await_seconds" || fail "Orca did not say \"$1\"; since the last check it said: $(said_since)"
}
hears() {  # hears TEXT SECONDS: like expect, but only answers whether Orca said it in time
    local found deadline=$((SECONDS + $2))
    while :; do
        found=$(tail -n "+$((heard + 1))" "$log" | grep -a -n -F -- "$1" |
            grep -a 'SPEECH OUTPUT:' | head -n 1 | cut -d: -f1 || true)
        if [ -n "$found" ]; then
            heard=$((heard + found))
            return 0
        fi
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}
spoken() {  # spoken FROM TO TEXT: how many things Orca said with TEXT in them on those log lines
    sed -n "$(($1 + 1)),$2p" "$log" | grep -a 'SPEECH OUTPUT:' | grep -a -c -F -- "$3" || true
}
notifications() {  # notifications FROM TO: how many notifications Orca spoke on those log lines
    spoken "$1" "$2" "SPEECH OUTPUT: '${w[notice]}"
}
voiced=$work/speechd-log/speech-dispatcher.log
key() { xdotool key "$@"; }
# Tab or Shift+Tab COUNT times, as fast as a practised user, to the key Orca then names.
walk() {  # walk Tab|shift+Tab COUNT NAME
    local presses=()
    for _ in $(seq "$2"); do presses+=("$1"); done
    xdotool key --delay 150 "${presses[@]}"
    expect "'$3 ${w[button]}"
}

# Started under the name CALC.EXE, whose error boxes are titled "Calc".
ln -s "$binary" "$work/CALC.EXE"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$work/CALC.EXE" >"$work/calc87.log" 2>&1 &
pids+=($!)
calculator_window >/dev/null || fail "the main window did not appear"
expect "'${w[frame]}"
expect "'${w[field]}"

# The field, tabbed into, is read whole (Qt's own runs made Orca drop the last character) and
# once, after its name; leaving it says nothing of its selection.
xdotool type 12345
expect "'5 '"
walk Tab 1 "${w[seven]}"
from=$heard
key shift+Tab
expect "'${w[field]}"
expect "'12345 ${w[selected]}"
[ "$(spoken "$from" "$heard" 12345)" -eq 1 ] || fail "the field was not read once on entry"
walk Tab 1 "${w[seven]}"
[ "$(spoken "$from" "$heard" "${w[unselected]}")" -eq 0 ] ||
    fail "leaving the field spoke of its selection"

# The key that clears the display: the emptied display is spoken with a word.
walk shift+Tab 7 "${w[clear]}"
key space
expect "'${w[notice]} ${w[empty]}"

# Only the focused key is the default one, and with the field focused none is.
key Insert+KP_Enter Insert+KP_Enter
expect "'${w[default_is]}${w[clear]}'"
walk Tab 5 "${w[log]}"
key Tab
expect "'${w[field]}"
from=$heard
key Insert+KP_Enter Insert+KP_Enter
# The status bar is named for what it holds, so its role is said once.
expect "'${w[bar]}"
walk Tab 1 "${w[seven]}"
[ "$(spoken "$from" "$heard" "${w[default_is]}")" -eq 0 ] ||
    fail "with the field focused a key was said to be the default one"

# 7 × 6 = 42, each changed display spoken once.
key space
expect "'${w[notice]} 7."
walk Tab 12 "${w[times]}"
key space
expect "'${w[notice]} ${w[empty]}"
walk shift+Tab 7 "${w[six]}"
key space
expect "'${w[notice]} 6."
walk Tab 9 "${w[equals]}"
from=$heard
key space
expect "'${w[notice]} 42."
result=$heard
# Nothing is pending now, so the display stays and nothing more is said.
key space
walk shift+Tab 1 "${w[divide]}"
[ "$(notifications "$from" "$heard")" -eq 1 ] || fail "42 was not spoken exactly once"

# A fault is spoken by its box alone, as an alert, and the focus comes back to the key.
key space
expect "'${w[notice]} ${w[empty]}"
walk shift+Tab 4 "${w[zero]}"
key space
expect "'${w[notice]} 0."
walk Tab 5 "${w[equals]}"
from=$heard
key space
expect "'${w[alarm]} Calc"
expect "Floating point division by zero."
expect "'OK ${w[button]}"
key Return
expect "'${w[equals]} ${w[button]}"
[ "$(notifications "$from" "$heard")" -eq 0 ] || fail "the display was announced for a failing key"

# A fraction's comma reaches the voice: speech-dispatcher's Russian table would split "0,5".
walk Tab 1 "${w[comma]}"
key space
expect "'${w[notice]} 0,"
walk shift+Tab 11 "${w[five]}"
key space
# The announcement marks the comma with a zero-width non-joiner, which the table leaves alone.
mark=$(printf '\342\200\214')
expect "'${w[notice]} 0,${mark}5."
voiced_whole() { grep -a 'after: |' "$voiced" | grep -aqF "0,${mark}5."; }
await_true "speech-dispatcher split 0,5" voiced_whole

# The menu bar's entries are announced as menus.
# On a loaded machine Qt may miss the lone Alt that opens the bar; a user presses it again.
open_menu_bar() {
    for _ in 1 2 3; do
        xdotool keydown alt sleep 0.5 keyup alt
        hears "'Файл ${w[menu]}" 10 && return
    done
    fail "Alt did not open the menu bar; Orca said: $(said_since)"
}
open_menu_bar
key Right
expect "'Справка ${w[menu]}"
key Left
expect "'Файл ${w[menu]}"
key Down
expect "'Выход"
key Escape
expect "'Файл ${w[menu]}"
key Escape
expect "'${w[five]} ${w[button]}"

# About is information, named apart from the main window, not an alarm.
open_menu_bar
key Right
expect "'Справка ${w[menu]}"
key Down
expect "'О программе"
from=$heard
key Return
expect "'${w[about]}"
expect "'OK ${w[button]}"
[ "$(spoken "$from" "$heard" "'${w[alarm]}")" -eq 0 ] || fail "About was announced as an alarm"
key Return
expect "'${w[five]} ${w[button]}"

# Each thing once: no role or name said twice in a row, as "строка состояния строка состояния".
repeated=$(sed -n "1,${heard}p" "$log" | grep -a 'SPEECH OUTPUT:' |
    grep -aP "(?<!\p{L})(\p{L}+(?: \p{L}+)?) \1(?!\p{L})" || true)
[ -z "$repeated" ] || fail "said twice in a row: $repeated"
# No punctuation read out: the voice never got speech-dispatcher's word for ":" or ";".
punctuation=$(grep -a 'after: |' "$voiced" | grep -a -e "${w[colon]}" -e "${w[semicolon]}" || true)
[ -z "$punctuation" ] || fail "punctuation was read out: $punctuation"

echo "Orca said:"
sed -n "1,${heard}p" "$log" | grep -a 'SPEECH OUTPUT:' | sed 's/^[0-9:.]* - SPEECH OUTPUT: //'
echo "passed; 42 was spoken at log line $result"
