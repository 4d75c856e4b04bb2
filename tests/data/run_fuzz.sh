#!/usr/bin/env bash
# Builds the loader's fuzz target with clang's libFuzzer and runs it for a bounded time.
# Usage: run_fuzz.sh OUTPUT_DIR [SECONDS [WORKERS]]   (20 seconds on one worker by default)
# The run starts from the corpus kept in tests/data/fuzz_corpus and the fixtures. The binary,
# the grown corpus and any crash input stay under OUTPUT_DIR, never in the source tree; the
# script ends by saying how to keep what the run found.
set -euo pipefail
out=$1
seconds=${2:-20}
workers=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../src/data"
binary="$out/fuzz_loader"
mkdir -p "$out/corpus" "$out/crashes"

# -O2: the run is worth what it executes, and the sanitizers cost enough already.
sources=("$data"/*.cpp "$here/fuzz_loader.cpp")
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$data"/*.h "$0" -newer "$binary")" ]; then
    clang++-14 -std=c++20 -g -O2 -Wall -Wextra \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$data/.." "${sources[@]}" -pthread -o "$binary.new"
    mv "$binary.new" "$binary"
fi

cp "$here"/fuzz_corpus/* "$here"/fixtures/*.txt "$out/corpus/"
touch "$out/run-started"
options=(-max_total_time="$seconds" -timeout=10 -max_len=4096 -dict="$here/fuzz_loader.dict"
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
        name="fuzz_$(sha1sum "$input" | cut -c1-12).txt"
        echo "  $binary -minimize_crash=1 -runs=100000 -exact_artifact_path=$here/fixtures/$name $input"
    done
    echo "The test LoaderFuzzFixture runs every fixtures/fuzz_*.txt on every loader against the"
    echo "sequential one, so 'make test' fails on it until the fault is fixed."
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
echo "    $binary -merge=1 -use_counters=0 -max_len=4096 $out/merged $here/fuzz_corpus $out/corpus &&"
echo "    rm $here/fuzz_corpus/* && cp $out/merged/* $here/fuzz_corpus/"
