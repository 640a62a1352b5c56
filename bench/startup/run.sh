#!/usr/bin/env bash
# Start-up of calc87 against the floor (a bare Qt window of the same shape): builds both
# with the bench preset, then under a private Xvfb runs them A B A B ... and prints the
# medians of exec -> window mapped, exec -> first drawing, and peak RSS, with the median
# of the per-pair ratios: first with a private session bus running, as on every desktop,
# then without one. Usage: bench/startup/run.sh [PAIRS] (default 15).
# CALC87_BENCH_BUILD=<dir> builds in that folder instead of the preset's.
set -euo pipefail
cd "$(dirname "$0")/../.."
pairs=${1:-15}

bash tools/install-deps.sh
build=${CALC87_BENCH_BUILD:-build/bench}
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" --target calc87 calc87_floor calc87_xwatch >/dev/null

source tools/x-server.sh
runtime=$(mktemp -d)
xvfb=
bus=
# Every process the runs start carries this, so that the dbus-launch and dbus-daemon that
# libdbus starts by itself where there is no session bus can be found and ended afterwards.
export CALC87_STARTUP_RUN=$runtime
end_autolaunched_buses() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        case $(cat "/proc/$pid/comm" 2>/dev/null) in dbus-launch | dbus-daemon) ;; *) continue ;; esac
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "CALC87_STARTUP_RUN=$runtime"; then
            kill "$pid" 2>/dev/null || true
        fi
    done
}
cleanup() {
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    end_autolaunched_buses
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
start_xvfb "$runtime" -screen 0 1280x1024x24
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime"
unset DBUS_SESSION_BUS_ADDRESS

# A session bus of its own, as every desktop has one.
start_session_bus() {
    dbus-daemon --session --nofork --address="unix:path=$runtime/bus" 2>"$runtime/dbus.log" &
    bus=$!
    local deadline=$((SECONDS + 60))
    until [ -S "$runtime/bus" ] || ((SECONDS >= deadline)); do sleep 0.1; done
    [ -S "$runtime/bus" ] || { echo "FAIL: the session bus did not start" >&2; exit 1; }
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
}
stop_session_bus() {
    kill "$bus"
    wait "$bus" 2>/dev/null || true
    bus=
    unset DBUS_SESSION_BUS_ADDRESS
}
start_session_bus

watch() { "$build/bench/calc87_xwatch" 500 "$1"; }
calc87="$build/ui/calc87"
floor="$build/bench/calc87_floor"
# run.sh --instructions: each program's instructions up to its first frame (callgrind's
# profile is dumped once that frame has been flushed), a figure that other load leaves alone.
if [ "$pairs" = --instructions ]; then
    profile=$(mktemp -d)
    for program in "$calc87" "$floor"; do
        "$build/bench/calc87_xwatch" 500 valgrind --tool=callgrind --callgrind-out-file="$profile/out" \
            '--dump-after=QWidgetRepaintManager::flush(QWidget*' "$program" >/dev/null 2>&1
        echo "$(basename "$program") $(awk '/^summary:/ { print $2 }' "$profile/out.1")"
        rm -f "$profile"/out*
    done | awk '{ n[NR] = $2; printf "%-14s %12d instructions to the first frame\n", $1, $2 }
                END { printf "ratio          %12.3f\n", n[1] / n[2] }'
    rm -rf "$profile"
    exit 0
fi

# measure: PAIRS pairs A B A B ... in the present environment, and their medians.
measure() {
    local results
    results=$(mktemp)
    watch "$calc87" >/dev/null  # warm whatever this environment starts
    watch "$floor" >/dev/null
    for _ in $(seq "$pairs"); do
        echo "calc87 $(watch "$calc87")" >>"$results"
        echo "floor $(watch "$floor")" >>"$results"
    done
    awk '
    function field(line, name,   i, n, parts) {
        n = split(line, parts, /[ =]/)
        for (i = 1; i < n; i++) if (parts[i] == name) return parts[i + 1] + 0
    }
    function median(values, count,   i, j, t) {
        for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
            if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
        return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
    }
    $1 == "calc87" { n++; am[n] = field($0, "map_ms"); ap[n] = field($0, "paint_ms"); ar[n] = field($0, "hwm_kb")
                     ac[n] = field($0, "cpu_ms") }
    $1 == "floor"  { bm[n] = field($0, "map_ms"); bp[n] = field($0, "paint_ms"); br[n] = field($0, "hwm_kb")
                     bc[n] = field($0, "cpu_ms")
                     rm[n] = am[n] / bm[n]; rp[n] = ap[n] / bp[n]; dr[n] = ar[n] - br[n]; rc[n] = ac[n] / bc[n] }
    END {
        printf "%d pairs                 calc87      floor   ratio (median of pairs)\n", n
        printf "exec -> mapped (ms)   %8.1f   %8.1f   %.3f\n", median(am, n), median(bm, n), median(rm, n)
        printf "exec -> drawn (ms)    %8.1f   %8.1f   %.3f\n", median(ap, n), median(bp, n), median(rp, n)
        printf "CPU until drawn (ms)  %8.1f   %8.1f   %.3f\n", median(ac, n), median(bc, n), median(rc, n)
        printf "peak RSS (MB)         %8.1f   %8.1f   %+.1f MB (median of pairs)\n", median(ar, n) / 1024, median(br, n) / 1024, median(dr, n) / 1024
    }' "$results"
    rm -f "$results"
}

echo "with a session bus, as on a desktop:"
measure
stop_session_bus
# Without one, libdbus starts dbus-launch (and it a dbus-daemon) for either program.
echo "without a session bus:"
measure
end_autolaunched_buses
