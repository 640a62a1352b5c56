#!/usr/bin/env bash
# The real program as a screen reader sees it: on its own Xvfb, with a private D-Bus session
# and accessibility bus, driven through AT-SPI by tests/ui/atspi_test.py.
# Usage: atspi_test.sh CALC87_BINARY
set -euo pipefail
binary=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Debian's bindings import only into the system's own interpreter.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null ||
    fail "python3-pyatspi is missing (bash tools/install-deps.sh installs it)"
tool() {  # at-spi2-core keeps its programs in one of two places
    local dir
    for dir in /usr/libexec /usr/lib/at-spi2-core; do
        [ -x "$dir/$1" ] && { echo "$dir/$1"; return; }
    done
    fail "$1 is missing (bash tools/install-deps.sh installs at-spi2-core)"
}
launcher=$(tool at-spi-bus-launcher)
registry=$(tool at-spi2-registryd)

source "$here/../../tools/x-server.sh"
start_xvfb "$work" -screen 0 1280x1024x24
pids+=("$xvfb")

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --nofork --address="unix:path=$work/session-bus" 2>"$work/dbus.log" &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/session-bus" ] && break; sleep 0.05; done
[ -S "$work/session-bus" ] || fail "the D-Bus session did not start"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
"$launcher" --launch-immediately 2>"$work/bus-launcher.log" &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.05
done
"$registry" 2>"$work/registry.log" &
pids+=($!)

# Started under the name CALC.EXE, whose error boxes are titled "Calc".
ln -s "$binary" "$work/CALC.EXE"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$python" "$here/atspi_test.py" "$work/CALC.EXE"
