#!/usr/bin/env bash
# Side by side, on one generated file of ROWS rows x 5 columns (20,000,000 by default): plotix
# from process start to its four start-up windows painted, against KST 2 reading the same file
# and writing the four curves against time to a PNG, as
#   kst2 FILE -x 1 -y 2 -y 3 -y 4 -y 5 --png out.png
# both on the offscreen platform, the file in the page cache. Each figure is the best of RUNS
# runs (3). KST comes from Debian's kst package, installed here when missing and run as root.
# Usage: bench/compare_startup.sh [ROWS [BUILD_DIR]]   (a Release build; default build/release)
set -euo pipefail
rows=${1:-20000000}
build=${2:-build/release}
runs=${RUNS:-3}
tool="$build/bench/app/bench_startup"
if [ ! -x "$tool" ]; then
    echo "missing $tool: build it with cmake --build $build --target bench_startup" >&2
    exit 1
fi
if ! command -v kst2 >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y --no-install-recommends kst >/dev/null
    else
        echo "kst2 is missing: run as root to install Debian's kst, or install it" >&2
        exit 1
    fi
fi
export QT_QPA_PLATFORM=offscreen

file=$("$tool" --make-file "$rows")
cat "$file" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

best() {
    sort -g | head -n 1
}

plotix_run() {
    "$tool" "$file" 2>/dev/null | sed -n 's/^seconds=\([^ ]*\).*/\1/p'
}

kst_run() {
    local start end
    rm -f "$scratch/out.png"
    start=$(date +%s.%N)
    (cd "$scratch" && kst2 "$file" -x 1 -y 2 -y 3 -y 4 -y 5 --png out.png >/dev/null 2>&1)
    end=$(date +%s.%N)
    if [ ! -s "$scratch/out.png" ]; then
        echo "kst2 wrote no picture" >&2
        exit 1
    fi
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

plotix=$(for _ in $(seq "$runs"); do plotix_run; done | best)
kst=$(for _ in $(seq "$runs"); do kst_run; done | best)
ratio=$(awk -v p="$plotix" -v k="$kst" 'BEGIN { printf "%.3f", p / k }')
echo "rows=$rows plotix_seconds=$plotix kst_seconds=$kst ratio=$ratio target_ratio=0.12"
