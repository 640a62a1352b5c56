#!/usr/bin/env bash
# Installs the package DEB into this machine, starts the installed calculator on an X server
# of its own, checks that its window maps, quits it through its menu and removes the package
# again, leaving the machine's package set as it was.
set -euo pipefail
deb=$(readlink -f "$1")
skip=77
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/../../tools/x-server.sh"
source "$(dirname "$0")/machine-packages.sh"

if [ "$(id -u)" -ne 0 ] || { [ "${CI:-}" != true ] && [ "${CALC87_TEST_DEB:-}" != 1 ]; }; then
    echo "skipped: installs a package into the machine; runs as root with CI=true or CALC87_TEST_DEB=1"
    exit $skip
fi
hold_machine_packages || fail "the machine's packages stayed busy"
remember_packages || { echo "skipped"; exit $skip; }

work=$(mktemp -d)
xvfb= app=
cleanup() {
    set +e
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    restore_packages
    release_machine_packages
    rm -rf "$work"
}
trap cleanup EXIT

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "Depends does not name Qt Widgets: $depends"
# Without its X11 platform plugin Qt aborts before any window exists.
[[ $depends == *qt6-qpa-plugins* ]] || fail "Depends does not name Qt's platform plugins: $depends"

DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get install"; }

desktop=/usr/share/applications/org.calc87.Calc87.desktop
[ -f "$desktop" ] || fail "$desktop is not installed"
exec_name=$(sed -n 's/^Exec=//p' "$desktop")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ "$(command -v "$exec_name")" = /usr/bin/calc87 ] || fail "Exec=$exec_name does not start /usr/bin/calc87"

start_xvfb "$work" -screen 0 1280x1024x24

env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$exec_name" >"$work/app.log" 2>&1 &
app=$!
window=$(calculator_window) || { cat "$work/app.log"; fail "no window titled Калькулятор mapped"; }

props=$(xprop -id "$window" WM_NAME _NET_WM_NAME WM_CLASS)
echo "$props"
grep -q '^_NET_WM_NAME(UTF8_STRING) = "Калькулятор"$' <<<"$props" || fail "_NET_WM_NAME is not Калькулятор"
grep -q "^WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"\$" <<<"$props" \
    || fail "WM_CLASS does not match StartupWMClass=$wm_class"
xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the window is not viewable"

# Файл > Выход from the keyboard: Alt selects the menu bar, Down opens "Файл", Return runs its item.
xdotool windowfocus --sync "$window" key --delay 100 alt Down Return
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "calc87 did not quit through Файл > Выход"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || { cat "$work/app.log"; fail "calc87 exited with $status"; }

DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 remove -y -qq calc87 >/dev/null
[ ! -e /usr/bin/calc87 ] || fail "/usr/bin/calc87 is still there after removal"
echo "deb OK: $(basename "$deb"), Depends: $depends"
