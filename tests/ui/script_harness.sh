# Sourced first by the window's end-to-end scripts: a scratch folder, the processes to stop at
# exit (the last started is stopped first), failing, and bounded polling. A script that wants
# its logs shown on failure defines show_failure_logs.
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    if declare -F show_failure_logs >/dev/null; then show_failure_logs >&2; fi
    exit 1
}
check() { [ "$2" = "$3" ] || fail "$1: got '$2', want '$3'"; }
# await WHAT WANT COMMAND...: polls COMMAND, 100 times and await_pause seconds apart, until it
# prints WANT; input, mapping and repaint are asynchronous.
await_pause=0.1
await() {
    local what=$1 want=$2 got=""
    shift 2
    for _ in $(seq 100); do
        got=$("$@" 2>/dev/null || true)
        [ "$got" = "$want" ] && return 0
        sleep "$await_pause"
    done
    fail "$what: got '$got', want '$want'"
}
# area_top PNG: in a picture of the main window, the y at which the area below the menu bar
# starts, 17 px above the entry field's white inside (at y = 16).
area_top() {
    local white
    white=$(convert "$1" -crop 1x150+200+0 +repage -depth 8 txt:- |
        sed -n 's/^0,\([0-9]*\):.*#FFFFFF.*/\1/p' | head -1)
    [ -n "$white" ] || fail "the entry field was not found in the window"
    echo $((white - 17))
}
