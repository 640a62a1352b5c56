# Sourced by the tests that meet the program as assistive technology does (atspi_test.sh,
# orca_test.sh): its own Xvfb, a private D-Bus session and the accessibility bus with its
# registry. The caller sources script_harness.sh first, for work, pids, fail and await_true.

accessibility_tool() {  # at-spi2-core keeps its programs in one of two places
    local dir
    for dir in /usr/libexec /usr/lib/at-spi2-core; do
        [ -x "$dir/$1" ] && { echo "$dir/$1"; return; }
    done
    fail "$1 is missing (bash tools/install-deps.sh installs at-spi2-core)"
}

start_accessibility_session() {
    local launcher registry
    launcher=$(accessibility_tool at-spi-bus-launcher)
    registry=$(accessibility_tool at-spi2-registryd)

    source "$(dirname "${BASH_SOURCE[0]}")/../../tools/x-server.sh"
    start_xvfb "$work" -screen 0 1280x1024x24
    pids+=("$xvfb")

    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    dbus-daemon --session --nofork --address="unix:path=$work/session-bus" 2>"$work/dbus.log" &
    pids+=($!)
    await_true "the D-Bus session did not start" test -S "$work/session-bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
    "$launcher" --launch-immediately 2>"$work/bus-launcher.log" &
    pids+=($!)
    await_true "the accessibility bus did not start" \
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
    "$registry" 2>"$work/registry.log" &
    pids+=($!)
}
