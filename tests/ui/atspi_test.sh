#!/usr/bin/env bash
# The real program as a screen reader sees it: on its own Xvfb, with a private D-Bus session
# and accessibility bus, driven through AT-SPI by tests/ui/atspi_test.py.
# Usage: atspi_test.sh CALC87_BINARY
set -euo pipefail
binary=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/script_harness.sh"

# Debian's bindings import only into the system's own interpreter.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null ||
    fail "python3-pyatspi is missing (bash tools/install-deps.sh installs it)"
source "$here/accessibility_session.sh"
start_accessibility_session

# Started under the name CALC.EXE, whose error boxes are titled "Calc".
ln -s "$binary" "$work/CALC.EXE"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$python" "$here/atspi_test.py" "$work/CALC.EXE"
