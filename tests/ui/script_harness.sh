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
# Polling, for input, mapping and repaint are asynchronous. Every wait is bounded by time, not
# by a count of tries: a sanitizer build on a machine at load 30 takes seconds for what a quiet
# one does at once, and a failing wait costs only its bound.
await_pause=0.1
await_seconds=120
# await WHAT WANT COMMAND...: polls COMMAND until it prints WANT.
await() {
    local what=$1 want=$2 got="" deadline=$((SECONDS + await_seconds))
    shift 2
    while :; do
        got=$("$@" 2>/dev/null || true)
        [ "$got" = "$want" ] && return 0
        ((SECONDS < deadline)) || fail "$what: got '$got', want '$want'"
        sleep "$await_pause"
    done
}
# await_true WHAT COMMAND...: polls COMMAND until it succeeds.
await_true() {
    local what=$1 deadline=$((SECONDS + await_seconds))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "$what"
        sleep "$await_pause"
    done
}
# field_top PNG: in a picture of the main window, the y at which the area below the menu bar
# starts, 17 px above the entry field's white inside (at y = 16); nothing before it is painted.
field_top() {
    local white
    white=$(convert "$1" -crop 1x150+200+0 +repage -depth 8 txt:- |
        sed -n 's/^0,\([0-9]*\):.*#FFFFFF.*/\1/p' | head -1)
    [ -n "$white" ] && echo $((white - 17))
}
# await_top COMMAND...: COMMAND writes a picture of the main window to $work/window.png; polls
# it until the entry field is painted, and sets top.
field_top_captured() { "$@" >/dev/null 2>&1 && field_top "$work/window.png" >/dev/null; }
await_top() {
    await_true "the entry field was not found in the window" field_top_captured "$@"
    top=$(field_top "$work/window.png")
}
