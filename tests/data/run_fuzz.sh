#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer and runs it for a bounded time.
# Usage: run_fuzz.sh OUTPUT_DIR [SECONDS [WORKERS [TARGET]]]
#   (20 seconds on one worker by default; TARGET is fuzz_loader, the original format's loaders,
#   or fuzz_delimited, the reading of both formats)
# The run starts from the target's corpus kept in tests/data (fuzz_corpus for fuzz_loader,
# fuzz_corpus_delimited for fuzz_delimited) and the fixtures. The binary, the grown corpus and
# any crash input stay under OUTPUT_DIR, never in the source tree; the script ends by saying how
# to keep what the run found.
set -euo pipefail
out=$1
seconds=${2:-20}
workers=${3:-1}
target=${4:-fuzz_loader}
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../src/data"
binary="$out/$target"
# The original format's target keeps the names it had before there was another.
case "$target" in
    fuzz_loader) seeds="$here/fuzz_corpus" fixture=fuzz ;;
    *) seeds="$here/fuzz_corpus_${target#fuzz_}" fixture=$target ;;
esac
dictionary=()
if [ -f "$here/$target.dict" ]; then
    dictionary=(-dict="$here/$target.dict")
fi
mkdir -p "$out/corpus" "$out/crashes"

# -O2: the run is worth what it executes, and the sanitizers cost enough already.
sources=("$data"/*.cpp "$here/$target.cpp")
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$data"/*.h "$here"/*.h "$0" -newer "$binary")" ]; then
    clang++-14 -std=c++20 -g -O2 -Wall -Wextra \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$data/.." "${sources[@]}" -pthread -o "$binary.new"
    mv "$binary.new" "$binary"
fi

cp "$seeds"/* "$here"/fixtures/*.txt "$out/corpus/"
touch "$out/run-started"
options=(-max_total_time="$seconds" -timeout=10 -max_len=4096 "${dictionary[@]}"
    -print_final_stats=1 -artifact_prefix="$out/crashes/")
status=0
if [ "$workers" -gt 1 ]; then
    # One process per worker; a failing input is saved and the others go on until the time is up.
    "$binary" "${options[@]}" -fork="$workers" -ignore_crashes=1 "$out/corpus" || status=$?
else
    "$binary" "${options[@]}" "$out/corpus" || status=$?
fi

# Crashes, leaks, time-outs and memory blow-ups alike.
found=$(find "$out/crashes" -type f -newer "$out/run-started" | sort)
if [ -n "$found" ]; then
    echo
    echo "The fuzz run found failing inputs. Make each a fixture, minimised:"
    for input in $found; do
        name="${fixture}_$(sha1sum "$input" | cut -c1-12).txt"
        echo "  $binary -minimize_crash=1 -runs=100000 -exact_artifact_path=$here/fixtures/$name $input"
    done
    echo "The tests LoaderFuzzFixture and DelimitedFuzzFixture run every fixtures/fuzz_*.txt on"
    echo "every reader against the reference, so 'make test' fails on it until the fault is fixed."
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "The fuzz run failed with status $status and saved no input." >&2
    exit "$status"
fi
echo
# Edges only, not hit counts: a hundred or so files then cover all the run reached.
echo "No failing input. To keep what the run learnt, minimise its corpus into the repository's:"
echo "  rm -rf $out/merged && mkdir $out/merged &&"
echo "    $binary -merge=1 -use_counters=0 -max_len=4096 $out/merged $seeds $out/corpus &&"
echo "    rm $seeds/* && cp $out/merged/* $seeds/"
