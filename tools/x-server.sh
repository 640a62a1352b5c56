# Sourced by every script that needs an X server of its own (the end-to-end, accessibility
# and package tests, the start-up benchmark, the screenshots): one way to start Xvfb, and to
# find the calculator's window on it.

# start_xvfb DIR [Xvfb options]: starts Xvfb on a free display (it picks one itself and
# reports it once it takes connections), sets xvfb (its pid) and DISPLAY. -noreset keeps
# root properties such as Xft.dpi when a client disconnects.
start_xvfb() {
    local dir=$1
    shift
    rm -f "$dir/display"
    Xvfb -displayfd 9 -noreset -nolisten tcp "$@" 9>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb=$!
    # Bounded by time: a loaded machine can take many seconds.
    local deadline=$((SECONDS + 60))
    until [ -s "$dir/display" ] || ((SECONDS >= deadline)); do sleep 0.1; done
    [ -s "$dir/display" ] || { cat "$dir/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(cat "$dir/display")"
}

# calculator_window: prints the id of the mapped window titled "Калькулятор", waiting up to
# 120 s, as long as a sanitizer build on a loaded machine may take to map it.
calculator_window() {
    timeout 120 xdotool search --sync --onlyvisible --name '^Калькулятор$' | head -n 1
    [ "${PIPESTATUS[0]}" -eq 0 ]
}
