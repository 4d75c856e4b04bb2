#!/usr/bin/env bash
# Starts plotix on a data file. Without a display it runs under Xvfb and saves a screenshot.
set -euo pipefail
binary=$1
file=$2
if [ -n "${DISPLAY:-}" ]; then
    exec "$binary" "$file"
fi
shot_dir=$(mktemp -d)
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$binary" "$file" &
app=$!
# Wait for the main window, then give it a moment to paint.
if xdotool search --sync --onlyvisible --name "Trac" >/dev/null 2>&1 & wait $!; then :; fi
sleep 1.5
if kill -0 "$app" 2>/dev/null; then
    import -window root "$shot_dir/plotix.png"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    echo "No display: plotix ran under Xvfb; screenshot saved to $shot_dir/plotix.png"
else
    wait "$app" || status=$?
    echo "plotix ended with status ${status:-0} before its window could be captured" >&2
    exit "${status:-1}"
fi
