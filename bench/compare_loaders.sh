#!/usr/bin/env bash
# Side by side, on one generated file of ROWS rows x 5 columns (2,000,000): plotix's loader with
# 1, 2, 4 and 8 threads and on every usable core, also under `taskset -c 0,1`, against
# numpy.loadtxt and against reading the file from the page cache with cat. Reports throughput,
# speed-ups and peak memory above each process's baseline, against the targets. Each figure is
# the best of RUNS runs (3). The all-core target is meant for ROWS=20000000.
# Then delimited text, on DATED_ROWS rows (2,000,000) of an ISO 8601 date-time and four
# numbers, comma-separated and semicolon-separated with decimal commas: plotix on one thread
# and on every core against the original format on the same values (the time as seconds),
# data.table::fread on all its threads and pandas.read_csv (C engine). The targets are meant for
# DATED_ROWS=20000000.
# Usage: bench/compare_loaders.sh [BUILD_DIR]   (a Release build; default build/release)
set -euo pipefail
build=${1:-build/release}
runs=${RUNS:-3}
rows=${ROWS:-2000000}
tool="$build/bench/data/bench_load_file"
if [ ! -x "$tool" ]; then
    echo "missing $tool: build it with cmake --build $build --target bench_load_file" >&2
    exit 1
fi
# numpy is only needed here (Debian's python3-numpy, installed when missing and run as root):
# the first python3 on PATH that has it, as a version manager's python3 may come first and lack it.
find_numpy() {
    for candidate in ${PYTHON:-} $(type -ap python3); do
        if "$candidate" -c 'import numpy' 2>/dev/null; then
            echo "$candidate"
            return
        fi
    done
}
python=$(find_numpy)
if [ -z "$python" ] && [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends python3-numpy \
        >/dev/null && python=$(find_numpy)
fi
if [ -z "$python" ]; then
    echo "no python3 with numpy found (apt-get install python3-numpy): numpy left out" >&2
fi
# The same for the delimited text's peers: Debian's python3-pandas and r-cran-data.table.
find_pandas() {
    for candidate in ${PYTHON:-} $(type -ap python3); do
        if "$candidate" -c 'import pandas' 2>/dev/null; then
            echo "$candidate"
            return
        fi
    done
}
has_fread() { Rscript -e 'library(data.table)' >/dev/null 2>&1; }
pandas_python=$(find_pandas)
if [ "$(id -u)" -eq 0 ]; then
    missing=()
    [ -z "$pandas_python" ] && missing+=(python3-pandas)
    has_fread || missing+=(r-cran-data.table)
    if [ ${#missing[@]} -gt 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null || true
        pandas_python=$(find_pandas)
    fi
fi
[ -z "$pandas_python" ] && echo "no python3 with pandas (apt-get install python3-pandas): pandas left out" >&2
has_fread || echo "no R with data.table (apt-get install r-cran-data.table): fread left out" >&2

file=$("$tool" --make-bench-file "$rows")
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

cat_read() {
    local start end
    start=$(date +%s.%N)
    cat "$file" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "seconds=%.4f\n", e - s }'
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

declare -A seconds extra values
report() {
    local name=$1 line=$2 peak baseline
    seconds[$name]=$(field seconds "$line")
    values[$name]=$(field values "$line")
    peak=$(field peak_kib "$line")
    baseline=$(field baseline_kib "$line")
    extra[$name]=$((peak - baseline))
    awk -v n="$name" -v s="${seconds[$name]}" -v b="$bytes" -v e="${extra[$name]}" -v v="${values[$name]}" \
        'BEGIN { printf "%-16s %8.3f s %9.1f MB/s   peak above baseline %8.1f MiB = %.3f x the store\n",
                 n, s, b / s / 1e6, e / 1024, e * 1024 / (v * 8) }'
}

echo "file: $file ($bytes bytes), best of $runs runs"
cat "$file" >/dev/null  # into the page cache
page_cache=$(field seconds "$(best cat_read)")
awk -v s="$page_cache" -v b="$bytes" \
    'BEGIN { printf "%-16s %8.3f s %9.1f MB/s\n", "cat (page cache)", s, b / s / 1e6 }'
if [ -n "$python" ]; then
    report numpy "$(best numpy_load)"
fi
for threads in 1 2 4 8 0; do
    name="plotix $threads"
    [ "$threads" = 0 ] && name="plotix all"
    report "$name" "$(best "$tool" --threads "$threads" "$file")"
done
pinned=$(best taskset -c 0,1 "$tool" --threads 0 "$file")
report "plotix on 0,1" "$pinned"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
check() { awk -v r="$1" -v t="$2" 'BEGIN { print (r >= t ? "met" : "NOT met") }'; }
checkAtMost() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "met" : "NOT met") }'; }
if [ -n "$python" ]; then
    single=$(ratio "${seconds[numpy]}" "${seconds[plotix 1]}")
fi
two=$(ratio "${seconds[plotix 1]}" "${seconds[plotix 2]}")
eight=$(ratio "${seconds[plotix 1]}" "${seconds[plotix 8]}")
cache=$(ratio "$page_cache" "${seconds[plotix all]}")
perValue=$(ratio "$((${extra[plotix 1]} * 1024))" "${values[plotix 1]}")
allStore=$(ratio "$((${extra[plotix all]} * 1024))" "$((${values[plotix all]} * 8))")
echo
if [ -n "$python" ]; then
    echo "1 thread vs numpy:   ${single} x  (target >= 3: $(check "$single" 3))"
else
    echo "1 thread vs numpy:   not measured (target >= 3)"
fi
echo "2 threads vs 1:      ${two} x  (target >= 1.8: $(check "$two" 1.8))"
echo "8 threads vs 1:      ${eight} x  (target >= 5: $(check "$eight" 5))"
echo "all cores vs cat:    ${cache} x  (target >= 0.33: $(check "$cache" 0.33))"
echo "threads on 0,1:      $(field threads "$pinned")  (target 2)"
echo "1 thread memory:     ${perValue} bytes per value  (target <= 8.1: $(checkAtMost "$perValue" 8.1))"
echo "all cores memory:    ${allStore} x the store above baseline  (target <= 1.1: $(checkAtMost "$allStore" 1.1))"

# Delimited text against its peers, on files of the same values.
dated_rows=${DATED_ROWS:-2000000}
seconds_file=$("$tool" --make-dated-file "$dated_rows" seconds)

fread_load() {
    Rscript - "$1" "$2" "$3" <<'R'
args <- commandArgs(trailingOnly = TRUE)
suppressMessages(library(data.table))
setDTthreads(0)
baseline <- gc(reset = TRUE)
start <- proc.time()[["elapsed"]]
table <- fread(args[1], sep = args[2], dec = args[3], showProgress = FALSE)
seconds <- proc.time()[["elapsed"]] - start
cat(sprintf("rows=%d columns=%d seconds=%.4f values=%d threads=%d\n", nrow(table), ncol(table),
            seconds, nrow(table) * ncol(table), getDTthreads()))
R
}

pandas_load() {
    "$pandas_python" - "$1" "$2" "$3" <<'PY'
import sys, time
import pandas
start = time.perf_counter()
table = pandas.read_csv(sys.argv[1], sep=sys.argv[2], decimal=sys.argv[3], engine="c")
seconds = time.perf_counter() - start
print(f"rows={table.shape[0]} columns={table.shape[1]} seconds={seconds:.4f} values={table.size}")
PY
}

timed() {
    local name=$1 line=$2 file=$3
    seconds[$name]=$(field seconds "$line")
    values[$name]=$(field values "$line")
    awk -v n="$name" -v s="${seconds[$name]}" -v b="$(stat -c %s "$file")" \
        -v r="$(field rows "$line")" \
        'BEGIN { printf "%-22s %8.3f s %9.1f MB/s %7.2f M rows/s\n", n, s, b / s / 1e6, r / s / 1e6 }'
}

echo
echo "delimited text: $dated_rows rows of a date-time and four numbers, best of $runs runs"
cat "$seconds_file" >/dev/null
timed "original all" "$(best "$tool" --threads 0 "$seconds_file")" "$seconds_file"
for kind in comma semicolon; do
    file=$("$tool" --make-dated-file "$dated_rows" "$kind")
    separator=","
    decimal="."
    if [ "$kind" = semicolon ]; then
        separator=";"
        decimal=","
    fi
    cat "$file" >/dev/null
    echo "$file ($(stat -c %s "$file") bytes)"
    one=$(best "$tool" --threads 1 "$file")
    timed "$kind plotix 1" "$one" "$file"
    timed "$kind plotix all" "$(best "$tool" --threads 0 "$file")" "$file"
    if has_fread; then
        timed "$kind fread all" "$(best fread_load "$file" "$separator" "$decimal")" "$file"
    fi
    if [ -n "$pandas_python" ]; then
        timed "$kind pandas" "$(best pandas_load "$file" "$separator" "$decimal")" "$file"
    fi
    all=${seconds[$kind plotix all]}
    halfSpeed=$(ratio "${seconds[original all]}" "$all")
    echo "  all cores vs the original format:  ${halfSpeed} x  (target >= 0.5: $(check "$halfSpeed" 0.5))"
    if has_fread; then
        fread=$(ratio "${seconds[$kind fread all]}" "$all")
        echo "  all cores vs fread, all threads:  ${fread} x  (target > 1: $(check "$fread" 1.0001))"
    fi
    if [ -n "$pandas_python" ]; then
        pandasAll=$(ratio "${seconds[$kind pandas]}" "$all")
        pandasOne=$(ratio "${seconds[$kind pandas]}" "${seconds[$kind plotix 1]}")
        echo "  all cores vs pandas:              ${pandasAll} x  (target >= 20: $(check "$pandasAll" 20))"
        echo "  1 thread vs pandas:               ${pandasOne} x  (target >= 3: $(check "$pandasOne" 3))"
    fi
    memory=$(ratio "$((($(field peak_kib "$one") - $(field baseline_kib "$one")) * 1024))" \
        "$(field values "$one")")
    echo "  1 thread memory:                  ${memory} bytes per value  (target <= 8.1: $(checkAtMost "$memory" 8.1))"
done
