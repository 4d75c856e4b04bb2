#!/usr/bin/env bash
# Side by side, two builds of plotix on one generated file of ROWS rows x 5 columns
# (200,000,000 by default, 10^9 values, about 9 GB): from process start to the four start-up
# windows first painted, and to every window painted again once the file has loaded whole
# (bench_startup --loaded). Each run starts with an empty cache folder, so that each is a first
# opening, the file in the page cache. Figures are medians of RUNS runs (5).
# Usage: bench/compare_loading.sh BASE_BUILD [ROWS [BUILD]]   (Release builds; BUILD defaults
# to build/release, BASE_BUILD is the build to compare with, main's for instance)
set -euo pipefail
base=${1:?usage: compare_loading.sh BASE_BUILD [ROWS [BUILD]]}
rows=${2:-200000000}
build=${3:-build/release}
runs=${RUNS:-5}
for b in "$base" "$build"; do
    if [ ! -x "$b/bench/app/bench_startup" ]; then
        echo "missing $b/bench/app/bench_startup: build it with cmake --build $b --target bench_startup" >&2
        exit 1
    fi
done
export QT_QPA_PLATFORM=offscreen

file=$("$build/bench/app/bench_startup" --make-file "$rows")
cat "$file" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One run of a build: "first loaded", seconds.
run() {
    rm -rf "$scratch/cache"
    mkdir "$scratch/cache"
    XDG_CACHE_HOME="$scratch/cache" "$1/bench/app/bench_startup" --loaded "$file" 2>/dev/null |
        sed -n 's/^seconds=\([^ ]*\) windows=[0-9]* loaded=\([^ ]*\)$/\1 \2/p'
}

for b in "$base" "$build"; do
    : >"$scratch/runs"
    for _ in $(seq "$runs"); do
        run "$b" >>"$scratch/runs"
    done
    if [ "$(wc -l <"$scratch/runs")" -ne "$runs" ]; then
        echo "$b: a run gave no figure" >&2
        exit 1
    fi
    first=$(cut -d' ' -f1 "$scratch/runs" | median)
    loaded=$(cut -d' ' -f2 "$scratch/runs" | median)
    echo "build=$b rows=$rows first_painted_seconds=$first all_loaded_seconds=$loaded"
done
