#!/usr/bin/env bash
# Installs the Debian packages that one kind of work on plotix needs, when some are missing.
# Usage: tools/deps.sh [run|install|package|test|bench]   (no argument: everything, as test)
# As root it installs them; otherwise it prints the one command that would.
set -euo pipefail

# The sets of packages, one per need. A new need is a new set, named by the works below that
# have it.
declare -A sets
# Compiling the program.
sets[build]="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev"
# Running it: the Qt platform plugins the package depends on, a font, Qt's French texts.
sets[run]="qt6-qpa-plugins fonts-dejavu-core qt6-translations-l10n"
# Running it with no display, as tools/run.sh does: a virtual X server, the wait for the main
# window and the screenshot.
sets[headless]="xvfb xdotool imagemagick"
# Making the Debian package: dpkg-shlibdeps reads the binary's libraries, CPack finds it with file.
sets[package]="dpkg-dev file"
# The tests: their frameworks, clang for the loader's fuzzing, Python for the end-to-end tests
# and the programs that judge what plotix writes (the clipboard, WMF through libwmf, which
# converts nothing without the URW fonts it only recommends, SVG, PDF, the desktop files).
sets[test]="libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev python3
    xclip libwmf-bin fonts-urw-base35 inkscape poppler-utils desktop-file-utils appstream man-db"
# The table tests and benchmarks: ClickHouse's server, run from a temporary folder, and its
# client.
sets[tables]="clickhouse-server clickhouse-client"
# The benchmarks' own: GNU time, for a run's peak memory.
sets[benchtools]="time"

# Each work and the sets it needs.
declare -A works=(
    [run]="build run headless"
    [install]="build"
    [package]="build package"
    [test]="build run headless package test tables"
    [bench]="build run headless test tables benchtools"
)

work=${1:-test}
if [ -z "${works[$work]:-}" ]; then
    echo "usage: $0 [run|install|package|test|bench]" >&2
    exit 2
fi
packages=()
for set in ${works[$work]}; do
    read -r -d '' -a listed <<<"${sets[$set]}" || true
    packages+=("${listed[@]}")
done

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
