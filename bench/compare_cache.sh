#!/usr/bin/env bash
# Side by side, on one generated file of ROWS rows x 5 columns (20,000,000 by default): plotix
# from process start to its four start-up windows painted (bench_startup, the program's own
# start-up on the offscreen platform, the file in the page cache)
#   - with the cache off (PLOTIX_CACHE_MAX=0), the columns in memory;
#   - opening the file the first time, its cache written as it loads (the cache folder emptied
#     before each run);
#   - opening it again, its cache mapped without parsing.
# Each figure is the median of RUNS runs (5), with the run's peak resident memory beside it. The
# caches go to a folder of their own beside the data file, removed at the end. MEMORY=0 leaves
# out the run in memory (at 2 x 10^8 rows it takes 8 GB of the machine's memory).
# Usage: bench/compare_cache.sh [ROWS [BUILD_DIR]]   (a Release build; default build/release)
set -euo pipefail
rows=${1:-20000000}
build=${2:-build/release}
runs=${RUNS:-5}
memory=${MEMORY:-1}
tool="$build/bench/app/bench_startup"
if [ ! -x "$tool" ]; then
    echo "missing $tool: build it with cmake --build $build --target bench_startup" >&2
    exit 1
fi
if [ ! -x /usr/bin/time ]; then
    echo "GNU time is missing: install Debian's time package" >&2
    exit 1
fi
export QT_QPA_PLATFORM=offscreen

file=$("$tool" --make-file "$rows")
cat "$file" >/dev/null
caches=$(mktemp -d "$(dirname "$file")/plotix-bench-cache-XXXXXX")
trap 'rm -rf "$caches"' EXIT
export XDG_CACHE_HOME="$caches"
# The bench file is smaller than the default threshold below 23,000,000 rows or so.
export PLOTIX_CACHE_MIN=0

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One start-up: "seconds megabytes".
startup() {
    local out
    out=$(/usr/bin/time -f 'rss=%M' "$tool" "$file" 2>&1 | tr '\n' ' ')
    # What the cache had to say (it cannot be written, it is damaged), once a run.
    grep -o 'plotix: [^;]*' <<<"$out" >&2 || true
    sed -n 's/.*seconds=\([^ ]*\).*rss=\([0-9]*\).*/\1 \2/p' <<<"$out" |
        awk '{ printf "%s %.0f\n", $1, $2 / 1024 }'
}

# RUNS start-ups after `prepare`: "median_seconds median_megabytes".
measure() {
    local prepare=$1 results
    results=$(for _ in $(seq "$runs"); do
        $prepare
        startup
    done)
    echo "$(cut -d' ' -f1 <<<"$results" | median) $(cut -d' ' -f2 <<<"$results" | median)"
}

no_cache() {
    :
}
empty_folder() {
    rm -rf "${caches:?}/plotix"
}

if [ "$memory" != 0 ]; then
    read -r inMemory inMemoryMb < <(PLOTIX_CACHE_MAX=0 measure no_cache)
else
    inMemory=- inMemoryMb=-
fi
read -r first firstMb < <(measure empty_folder)
read -r again againMb < <(measure no_cache)
cacheMb=$(du -sm "$caches/plotix" | cut -f1)
if [ -z "$(find "$caches/plotix" -name '*.cache')" ]; then
    echo "no cache was written (see the lines above; PLOTIX_CACHE_MAX bounds the folder)" >&2
    exit 1
fi
ratio=$(awk -v a="$first" -v b="$again" 'BEGIN { printf "%.1f", a / b }')
echo "rows=$rows values=$((rows * 5)) file_mb=$(($(stat -c %s "$file") >> 20)) cache_mb=$cacheMb"
echo "in_memory_seconds=$inMemory in_memory_peak_mb=$inMemoryMb"
echo "first_opening_seconds=$first first_opening_peak_mb=$firstMb"
echo "reopening_seconds=$again reopening_peak_mb=$againMb first_over_reopening=$ratio" \
    "target_reopening_seconds=0.2 target_ratio=10"
