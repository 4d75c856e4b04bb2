#!/usr/bin/env bash
# Views of tables made by the server from numbers(): ROWS rows (10^9 by default) of a UInt32 time
# and an Int16 value (a slow sine with noise) on one server, and the same rows dealt in turn to
# two local servers as the shards of a Distributed table, side by side; then a table of 10^6
# rows, for the client's memory against the table's size. Each view's figure is the best and the
# median of RUNS runs (5) through the table client (bench_table_views). The servers run from a
# scratch folder (about 7 bytes a row on disk, twice) and are stopped and removed at the end.
# Usage: bench/remote/table_bench.sh [ROWS [BUILD_DIR]]   (a Release build; default build/release)
set -euo pipefail
rows=${1:-1000000000}
build=${2:-build/release}
runs=${RUNS:-5}
tool="$build/bench/remote/bench_table_views"
if [ ! -x "$tool" ]; then
    echo "missing $tool: build it with cmake --build $build --target bench_table_views" >&2
    exit 1
fi
scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start NAME HTTP NATIVE CLUSTER_PORTS...: a server of its own folder, its cluster over the
# given native ports.
start() {
    local name=$1 http=$2 native=$3
    shift 3
    local dir="$scratch/$name" shards=""
    mkdir -p "$dir"
    for port in "$@"; do
        shards+="<shard><replica><host>127.0.0.1</host><port>$port</port></replica></shard>"
    done
    cat >"$dir/config.xml" <<XML
<?xml version="1.0"?>
<yandex>
<logger><level>warning</level><log>$dir/server.log</log><errorlog>$dir/error.log</errorlog><console>0</console></logger>
<http_port>$http</http_port><tcp_port>$native</tcp_port><listen_host>127.0.0.1</listen_host>
<path>$dir/data/</path><tmp_path>$dir/tmp/</tmp_path><user_files_path>$dir/user_files/</user_files_path>
<format_schema_path>$dir/format_schemas/</format_schema_path>
<users_config>users.xml</users_config><default_profile>default</default_profile><default_database>default</default_database>
<mark_cache_size>1073741824</mark_cache_size>
<remote_servers><shards>$shards</shards></remote_servers>
</yandex>
XML
    cat >"$dir/users.xml" <<XML
<?xml version="1.0"?>
<yandex><profiles><default></default></profiles>
<users><default><password></password><networks><ip>127.0.0.1</ip></networks><profile>default</profile><quota>default</quota></default></users>
<quotas><default></default></quotas></yandex>
XML
    clickhouse-server --config-file="$dir/config.xml" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 600); do
        curl -sf "http://127.0.0.1:$http/" --data-binary 'SELECT 1' >/dev/null && return 0
        sleep 0.1
    done
    echo "server $name did not start" >&2
    exit 1
}

run() {  # run HTTP SQL
    curl -sSf "http://127.0.0.1:$1/?insert_distributed_sync=1" --data-binary "$2"
}

# Waits until the server has merged what the inserts wrote, so that merges take no cores from
# the views.
settle() {
    while [ "$(run "$1" 'SELECT count() FROM system.merges')" != 0 ]; do
        sleep 1
    done
}

a_http=$(free_port); a_native=$(free_port); b_http=$(free_port); b_native=$(free_port)
start a "$a_http" "$a_native" "$a_native" "$b_native"
start b "$b_http" "$b_native"

table='(t UInt32, v Int16) ENGINE = MergeTree ORDER BY t'
value='toInt16(round(10000 * sin(number * 1e-7)) + intHash32(number) % 2000 - 1000)'
echo "filling $rows rows, twice" >&2
run "$a_http" "CREATE TABLE default.one $table"
run "$a_http" "CREATE TABLE default.small $table"
run "$a_http" "CREATE TABLE default.part $table"
run "$b_http" "CREATE TABLE default.part $table"
run "$a_http" "CREATE TABLE default.spread AS default.part ENGINE = Distributed(shards, default, part)"
run "$a_http" "INSERT INTO default.one SELECT toUInt32(number), $value FROM numbers($rows)" &
fill_one=$!
run "$a_http" "INSERT INTO default.part SELECT toUInt32(number), $value FROM numbers($rows) WHERE number % 2 = 0" &
fill_a=$!
run "$b_http" "INSERT INTO default.part SELECT toUInt32(number), $value FROM numbers($rows) WHERE number % 2 = 1" &
fill_b=$!
run "$a_http" "INSERT INTO default.small SELECT toUInt32(number * ($rows / 1000000)), $value FROM numbers(1000000)"
wait $fill_one $fill_a $fill_b
settle "$a_http"
settle "$b_http"
run "$a_http" "SELECT 'disk_bytes_one', sum(data_compressed_bytes) FROM system.columns WHERE table = 'one' FORMAT TSV"

for name in one spread small; do
    echo "table=$name"
    "$tool" "clickhouse://127.0.0.1:$a_http/default.$name?time=t&columns=v" "$runs"
done
