#!/usr/bin/env bash
# The scalable drawing, rendered at 32x32, must look like the window's own 32x32 icon, so that
# the desktop shows one picture at every size.
set -euo pipefail
svg=$1 window_icon=$2
limit=0.05  # normalised RMSE; the drawing is ~0.01 off, a different picture ~0.25
rendered=$(mktemp --suffix=.png)
trap 'rm -f "$rendered"' EXIT
rsvg-convert -w 32 -h 32 -o "$rendered" "$svg"
distance=$( { compare -metric RMSE "$window_icon" "$rendered" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p')
echo "RMSE at 32x32: $distance (limit $limit)"
awk -v d="$distance" -v l="$limit" 'BEGIN { exit !(d != "" && d < l) }'
