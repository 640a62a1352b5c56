#!/usr/bin/env bash
# Builds calc87 alone, without its tests, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Before the build, which takes a minute.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "calc87 needs a desktop: no DISPLAY or WAYLAND_DISPLAY is set." >&2
    echo "Run this from a desktop session, or try it headless: xvfb-run -a tools/run.sh" >&2
    exit 1
fi

bash tools/install-deps.sh run
cmake --preset run >/dev/null
cmake --build --preset run

exec build/run/ui/calc87 "$@"
