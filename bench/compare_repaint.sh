#!/usr/bin/env bash
# The maximised repaint of two builds side by side: their bench_paint run in turn, RUNS times
# each (15), pinned to CPUS (taskset's list, default 2,3), on the offscreen platform. Prints the
# median CPU time of each case for each build, and the ratio of each view at the larger size to
# the smaller: the full view and the zoom of a slow sine, and the zooms whose edges cut noise.
# Usage: bench/compare_repaint.sh BASE_BUILD_DIR NEW_BUILD_DIR   (Release builds)
set -euo pipefail
base=$1
new=$2
runs=${RUNS:-15}
cpus=${CPUS:-2,3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((i = 0; i < runs; ++i)); do
    for build in base new; do
        dir=${!build}
        QT_QPA_PLATFORM=offscreen taskset -c "$cpus" "$dir/bench/graph/bench_paint" \
            --benchmark_filter=Maximised --benchmark_format=csv 2>/dev/null |
            grep '^"BM_' >>"$out/$build"
    done
done
# Lines: "BM_MaximisedRepaint/rows:N/zoomed:Z",iterations,real_time,cpu_time,...
python3 - "$out" <<'PY'
import csv, statistics, sys
from collections import defaultdict
med = {}
for build in ("base", "new"):
    times = defaultdict(list)
    with open(f"{sys.argv[1]}/{build}") as f:
        for row in csv.reader(f):
            times[row[0]].append(float(row[3]))
    med[build] = {name: statistics.median(t) for name, t in times.items()}
    n = min(len(t) for t in times.values())
    print(f"{build}: medians of {n} runs, CPU ms")
    for name in sorted(times):
        print(f"  {name:45} {med[build][name]:8.3f}")
    for name in sorted(times):
        if "/rows:100000/" in name:
            large = name.replace("/rows:100000/", "/rows:20000000/")
            if large in med[build]:
                view = name.split("/rows:100000/")[1]
                print(f"  {name.split('/')[0]} {view} 20M / 100k = "
                      f"{med[build][large] / med[build][name]:.2f}x")
PY
