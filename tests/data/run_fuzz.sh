#!/usr/bin/env bash
# Builds the loader's fuzz target with clang's libFuzzer and runs it for a bounded time.
# Usage: run_fuzz.sh OUTPUT_DIR. The binary, the corpus (seeded with copies of the fixtures)
# and any crash input stay under OUTPUT_DIR, never in the source tree.
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../src/data"
binary="$out/fuzz_loader"
mkdir -p "$out/corpus" "$out/crashes"

sources=("$data"/*.cpp "$here/fuzz_loader.cpp")
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$data"/*.h -newer "$binary")" ]; then
    clang++-14 -std=c++20 -g -O1 -Wall -Wextra \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$data" "${sources[@]}" -pthread -o "$binary.new"
    mv "$binary.new" "$binary"
fi

cp "$here"/fixtures/*.txt "$out/corpus/"
"$binary" -max_total_time=20 -timeout=10 -max_len=4096 -dict="$here/fuzz_loader.dict" \
    -print_final_stats=1 -artifact_prefix="$out/crashes/" "$out/corpus"
