#!/usr/bin/env bash
# Starts plotix on a data file. Without a display it runs under an X server of its own, on a
# display number the server finds free, saves a screenshot to SHOT once the main window shows,
# and leaves nothing else behind.
# Usage: tools/run.sh BINARY FILE [SHOT]   (SHOT: plotix-screenshot.png)
set -euo pipefail
binary=$1
file=$2
shot=${3:-plotix-screenshot.png}
if [ -n "${DISPLAY:-}" ]; then
    exec "$binary" "$file"
fi

scratch=$(mktemp -d)
xvfb=
app=
cleanup() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb writes the number of the display it took to the pipe once it accepts clients; it ends
# the line or closes the pipe, so the read ends either way. -noreset: by default the server
# resets when its last client leaves and drops a client that connected meanwhile, as plotix
# would while one of the xdotool below ends.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$scratch/display" \
    >/dev/null 2>&1 </dev/null &
xvfb=$!
number=
read -r -t 30 number <"$scratch/display" || true
if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$number"
# Qt's runtime files go with the rest, not to a folder of their own in /tmp.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The number of colours of a window's picture: 1 while it is blank, 0 once it is gone.
colours() {
    import -window "$1" -depth 8 miff:- 2>/dev/null | identify -format %k - 2>/dev/null ||
        echo 0
}

"$binary" "$file" &
app=$!
# The main window's title starts with "Tracé des courbes de", a start-up error's box with
# "Erreur". A window is visible as soon as it is mapped, before it has painted: the screenshot
# waits for more than the one colour of its blank background. A program that ends first tells
# why by its exit status.
bound=60
deadline=$((SECONDS + bound))
shown=
while [ -z "$shown" ] && kill -0 "$app" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
        echo "plotix showed no window in $bound s" >&2
        exit 1
    fi
    for kind in main:^Trac error:^Erreur; do
        window=$(xdotool search --onlyvisible --name "${kind#*:}" 2>/dev/null | head -n 1) || true
        if [ -n "$window" ] && [ "$(colours "$window")" -gt 1 ]; then
            shown=${kind%%:*}
            break
        fi
    done
    [ -n "$shown" ] || sleep 0.1
done
if [ -z "$shown" ]; then
    status=0
    wait "$app" || status=$?
    app=
    echo "plotix ended with status $status before its window could be captured" >&2
    exit "$((status == 0 ? 1 : status))"
fi
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
if [ "$shown" = error ]; then
    echo "No display: plotix ran under Xvfb and showed a start-up error; screenshot saved to" \
        "$(realpath "$shot")" >&2
    exit 1
fi
echo "No display: plotix ran under Xvfb; screenshot saved to $(realpath "$shot")"
