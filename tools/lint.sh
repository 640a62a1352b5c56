#!/usr/bin/env bash
# Formatting and static checks: every tracked C++ file must match .clang-format, and the core
# and window sources must pass .clang-tidy. Takes the compile database of a configured build
# (default build/dev); exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
unformatted=()
for f in "${sources[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted (run clang-format -i):" "${unformatted[@]}" >&2
    exit 1
fi
echo "clang-format: ${#sources[@]} files match .clang-format"

[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 1; }
findings=$(mktemp)
trap 'rm -f "$findings"' EXIT
# Headers are checked through the files that include them (HeaderFilterRegex).
git ls-files 'core/*.cpp' 'ui/*.cpp' |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>&1 |
    grep -v -E '^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' |
    tee "$findings" || true
if grep -q -E ': (warning|error):' "$findings"; then exit 1; fi
echo "clang-tidy: core and window sources clean"
