#!/usr/bin/env bash
# Side by side, on one generated file of 2,000,000 rows x 5 columns: plotix's loader with 1, 2,
# 4 and 8 threads against numpy.loadtxt. Reports throughput, speed-ups and peak memory above
# each process's baseline, against the targets. Each figure is the best of RUNS runs (3).
# Usage: bench/compare_loaders.sh [BUILD_DIR]   (a Release build; default build/release)
set -euo pipefail
build=${1:-build/release}
runs=${RUNS:-3}
tool="$build/bench/data/bench_load_file"
if [ ! -x "$tool" ]; then
    echo "missing $tool: build it with cmake --build $build --target bench_load_file" >&2
    exit 1
fi
# numpy is only needed here (Debian's python3-numpy): the first python3 on PATH that has it,
# as a version manager's python3 may come first and lack it.
python=
for candidate in ${PYTHON:-} $(type -ap python3); do
    if "$candidate" -c 'import numpy' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "no python3 with numpy found (apt-get install python3-numpy)" >&2
    exit 1
fi

file=$("$tool" --make-bench-file)
bytes=$(stat -c %s "$file")
field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }

# Prints the run with the fewest seconds among $runs.
best() {
    local best_line= line
    for _ in $(seq "$runs"); do
        line=$("$@")
        if [ -z "$best_line" ] ||
            awk -v a="$(field seconds "$line")" -v b="$(field seconds "$best_line")" \
                'BEGIN { exit !(a < b) }'; then
            best_line=$line
        fi
    done
    echo "$best_line"
}

numpy_load() {
    # OpenBLAS tuning variables slow numpy on some processors and play no part in loadtxt.
    env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$python" - "$file" <<'PY'
import resource, sys, time
import numpy
baseline = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
start = time.perf_counter()
table = numpy.loadtxt(sys.argv[1], skiprows=1)
seconds = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(f"rows={table.shape[0]} columns={table.shape[1]} seconds={seconds:.4f} "
      f"values={table.size} peak_kib={peak} baseline_kib={baseline}")
PY
}

declare -A seconds extra
report() {
    local name=$1 line=$2 values peak baseline
    seconds[$name]=$(field seconds "$line")
    values=$(field values "$line")
    peak=$(field peak_kib "$line")
    baseline=$(field baseline_kib "$line")
    extra[$name]=$((peak - baseline))
    awk -v n="$name" -v s="${seconds[$name]}" -v b="$bytes" -v e="${extra[$name]}" -v v="$values" \
        'BEGIN { printf "%-16s %8.3f s %9.1f MB/s   peak above baseline %8.1f MiB = %.3f x the store\n",
                 n, s, b / s / 1e6, e / 1024, e * 1024 / (v * 8) }'
}

echo "file: $file ($bytes bytes), best of $runs runs"
report numpy "$(best numpy_load)"
for threads in 1 2 4 8; do
    report "plotix $threads" "$(best "$tool" --threads "$threads" "$file")"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
check() { awk -v r="$1" -v t="$2" 'BEGIN { print (r >= t ? "met" : "NOT met") }'; }
single=$(ratio "${seconds[numpy]}" "${seconds[plotix 1]}")
two=$(ratio "${seconds[plotix 1]}" "${seconds[plotix 2]}")
eight=$(ratio "${seconds[plotix 1]}" "${seconds[plotix 8]}")
echo
echo "1 thread vs numpy:   ${single} x  (target >= 3: $(check "$single" 3))"
echo "2 threads vs 1:      ${two} x  (target >= 1.8: $(check "$two" 1.8))"
echo "8 threads vs 1:      ${eight} x  (target >= 5: $(check "$eight" 5))"
echo "peak memory target:  <= 1.1 x the store above baseline (see the last column)"
