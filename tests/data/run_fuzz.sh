#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for its share of a bounded time.
# Usage: run_fuzz.sh OUTPUT_DIR [SECONDS [WORKERS [TARGET...]]]
#   (20 seconds in all on one worker, every target, by default)
# Each run starts from its target's seed inputs. The binaries, the grown corpora and any crash
# input stay under OUTPUT_DIR/TARGET, never in the source tree; the script ends by saying how to
# keep what the runs found.
set -euo pipefail
mkdir -p "$1"
out=$(cd "$1" && pwd)
seconds=${2:-20}
workers=${3:-1}
shift $(($# < 3 ? $# : 3))
root=$(cd "$(dirname "$0")/../.." && pwd)

# The targets, one a line: name, longest input, dictionary, seed inputs (globs joined by commas),
# then the sources it is built from; paths from the repository's root. A target's failing inputs
# become fixtures beside its last source, in fixtures/fuzz_NAME_*.txt.
targets=(
    "loader 4608 tests/data/fuzz_loader.dict tests/data/fuzz_corpus/*,tests/data/fixtures/*.txt src/data/*.cpp tests/data/fuzz_loader.cpp"
    "follow 8192 tests/data/fuzz_loader.dict tests/data/fuzz_corpus/*,tests/data/fuzz_corpus_delimited/*,tests/data/fixtures/*.txt src/data/*.cpp tests/data/FollowTesting.cpp tests/data/fuzz_follow.cpp"
    "cache 8192 tests/data/fuzz_loader.dict tests/data/fuzz_corpus_cache/*,tests/data/fuzz_corpus/*,tests/data/fixtures/*.txt src/data/*.cpp tests/data/CacheFuzzCheck.cpp tests/data/fuzz_cache.cpp"
    "delimited 4096 tests/data/fuzz_delimited.dict tests/data/fuzz_corpus_delimited/*,tests/data/fixtures/*.txt src/data/*.cpp tests/data/fuzz_delimited.cpp"
    "export 4096 tests/app/fuzz_export.dict tests/app/fuzz_export_corpus/* src/app/ExportArguments.cpp src/app/ReadArguments.cpp src/data/Dialect.cpp src/graph/PictureFormat.cpp src/framework/TextBytes.cpp tests/app/ExportFuzzCheck.cpp tests/app/fuzz_export.cpp"
)

chosen=()
for line in "${targets[@]}"; do
    read -r name _ <<<"$line"
    if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
        chosen+=("$line")
    fi
done
if [ ${#chosen[@]} -eq 0 ]; then
    echo "no fuzz target named $*" >&2
    exit 2
fi
share=$((seconds / ${#chosen[@]} > 0 ? seconds / ${#chosen[@]} : 1))

# Compiles the sources in parallel, when any of them or any header is newer than the binary. -O2: the run is worth what
# it executes, and the sanitizers cost enough already.
build() {
    local binary=$1 objects=() pids=() source object
    shift
    if [ -x "$binary" ] && [ -z "$(find "$@" "$0" -newer "$binary")" ] &&
        [ -z "$(find "$root/src" "$root/tests" -name '*.h' -newer "$binary")" ]; then
        return
    fi
    mkdir -p "$binary.objects"
    for source in "$@"; do
        object="$binary.objects/$(basename "$source").o"
        objects+=("$object")
        clang++-14 -std=c++20 -g -O2 -Wall -Wextra -fsanitize=fuzzer,address,undefined \
            -fno-sanitize-recover=undefined -I"$root/src" -c "$source" -o "$object" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid"
    done
    clang++-14 -fsanitize=fuzzer,address,undefined "${objects[@]}" -pthread -o "$binary.new"
    mv "$binary.new" "$binary"
}

failed=0
for line in "${chosen[@]}"; do
    read -r name length dict seeds sourceGlobs <<<"$line"
    dir="$out/$name"
    binary="$dir/fuzz_$name"
    mkdir -p "$dir/corpus" "$dir/crashes"
    cd "$root"
    # shellcheck disable=SC2206 # globs, meant to expand
    sources=($sourceGlobs)
    build "$binary" "${sources[@]/#/$root/}"
    for seed in ${seeds//,/ }; do
        # shellcheck disable=SC2086 # a glob, meant to expand
        cp $seed "$dir/corpus/"
    done
    cd - >/dev/null
    fixtures="$root/$(dirname "${sources[-1]}")/fixtures"

    touch "$dir/run-started"
    options=(-max_total_time="$share" -timeout=10 -max_len="$length" -dict="$root/$dict"
        -print_final_stats=1 -artifact_prefix="$dir/crashes/")
    status=0
    echo "fuzz target $name: $share seconds on $workers worker(s)"
    if [ "$workers" -gt 1 ]; then
        # One process per worker; a failing input is saved and the others go on until the time
        # is up.
        "$binary" "${options[@]}" -fork="$workers" -ignore_crashes=1 "$dir/corpus" || status=$?
    else
        "$binary" "${options[@]}" "$dir/corpus" || status=$?
    fi

    # Crashes, leaks, time-outs and memory blow-ups alike.
    found=$(find "$dir/crashes" -type f -newer "$dir/run-started" | sort)
    if [ -n "$found" ]; then
        echo
        echo "The fuzz target $name found failing inputs. Make each a fixture, minimised:"
        for input in $found; do
            fixture="fuzz_${name}_$(sha1sum "$input" | cut -c1-12).txt"
            echo "  $binary -minimize_crash=1 -runs=100000 -exact_artifact_path=$fixtures/$fixture $input"
        done
        echo "The suite checks every fixtures/fuzz_*.txt the way the targets do, so 'make test'"
        echo "fails on it until the fault is fixed."
        failed=1
    elif [ "$status" -ne 0 ]; then
        echo "The fuzz target $name failed with status $status and saved no input." >&2
        failed=$status
    else
        echo
        # Edges only, not hit counts: a few files then cover what the run reached beyond them.
        seedDir=$(dirname "${seeds%%,*}")
        echo "No failing input from $name. To keep what it learnt, add to its seeds the inputs"
        echo "that reach further:"
        echo "  $binary -merge=1 -use_counters=0 -max_len=$length $root/$seedDir $dir/corpus"
    fi
done
exit "$failed"
