#!/usr/bin/env python3
"""What a per-bucket summary kept by the server would cost a table's view, query by query.

Against a server holding a table TABLE (t UInt32, v Int16, ORDER BY t), as table_bench.sh makes
`one`, it builds TABLE_summary: per bucket of BUCKET time units, the count, the first and last
row by time, the lowest and highest with their times. Then, for a view of COLUMNS pixel columns
over [LOW, HIGH), it times, each the median of RUNS:
  - the view's per-pixel-column summary by scanning the rows, as the client asks it now;
  - the buckets that straddle an edge of a pixel column, listed from the summary;
  - the other buckets merged into their pixel columns, from the summary;
  - the rows of the straddling buckets, read in the two ways this server version allows:
    one scan of the time column filtered by the buckets' set, or the buckets' time ranges a few
    per query, on parallel connections;
and checks that summary plus rows give every pixel column the scan's count, first, last, lowest
and highest values. The summary table is dropped at the end.

With CLUSTER, LOCAL and the shards' HTTP ports, TABLE is a Distributed table over LOCAL on
CLUSTER: each shard makes the summary of its own rows, LOCAL_summary, and TABLE_summary is a
Distributed table over them. A bucket then has a state on every shard holding some of its rows:
a bucket whose state straddles on one shard has its rows read from every shard, and its other
states are left out of the merge.

Usage: summary_costs.py HTTP_PORT TABLE COLUMNS LOW HIGH [BUCKET [RUNS [CLUSTER LOCAL PORT...]]]
"""
import http.client
import statistics
import sys
import threading
import time

port, table, columns = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
low, high = float(sys.argv[4]), float(sys.argv[5])
bucket = int(sys.argv[6]) if len(sys.argv) > 6 else 1000
runs = int(sys.argv[7]) if len(sys.argv) > 7 else 3
cluster, local = (sys.argv[8], sys.argv[9]) if len(sys.argv) > 9 else (None, table)
shards = [int(p) for p in sys.argv[10:]] if cluster else [port]
summary = table + "_summary"
scale = columns / (high - low)
base = int(low * scale)
M4 = "count(), min(x), argMin(y, x), max(x), argMax(y, x), argMin(x, y), min(y), argMax(x, y), max(y)"


def column(e):
    return f"(toInt64({e} * {scale!r}) - {base})"


def connect(to=None):
    return http.client.HTTPConnection("127.0.0.1", to or port)


def run(sql, conn=None):
    conn = conn or connect()
    conn.request("POST", "/?max_query_size=16777216", body=sql.encode())
    response = conn.getresponse()
    body = response.read()
    if response.status != 200:
        raise RuntimeError(body[:300].decode(errors="replace"))
    return body.decode()


def rows_of(text):
    return [line.split("\t") for line in text.splitlines()]


def timed(work):
    times, result = [], None
    for _ in range(runs):
        start = time.perf_counter()
        result = work()
        times.append(time.perf_counter() - start)
    return result, statistics.median(times), min(times)


def show(name, median, best):
    print(f"{name:<44} median {median:7.3f} s   best {best:7.3f} s")


in_view = f"tmax >= {low!r} AND tmin < {high!r}"
straddles = f"{column('tmin')} != {column('tmax')}"
# Its columns in the order of M4's aggregates.
summary_columns = ("(b Int64, n UInt64, tmin Float64, vfirst Float64, tmax Float64, "
                   "vlast Float64, tlow Float64, vlow Float64, thigh Float64, vhigh Float64)")
local_summary = local + "_summary"
start = time.perf_counter()
for shard in shards:
    run(f"DROP TABLE IF EXISTS {local_summary}", connect(shard))
    run(f"CREATE TABLE {local_summary} {summary_columns} ENGINE = MergeTree ORDER BY b",
        connect(shard))
fills = [threading.Thread(target=run, args=(
    f"INSERT INTO {local_summary} SELECT toInt64(intDiv(t, {bucket})) AS b, {M4} FROM "
    f"(SELECT t, toFloat64(t) AS x, toFloat64(v) AS y FROM {local}) GROUP BY b",
    connect(shard))) for shard in shards]
for fill in fills:
    fill.start()
for fill in fills:
    fill.join()
if cluster:
    run(f"DROP TABLE IF EXISTS {summary}")
    run(f"CREATE TABLE {summary} AS {local_summary} "
        f"ENGINE = Distributed({cluster}, default, {local_summary})")
print(f"summary made in {time.perf_counter() - start:.2f} s: "
      + run(f"SELECT count(), sum(n) FROM {summary} FORMAT TSV").strip().replace("\t", " buckets, ")
      + " rows, " + run("SELECT sum(data_compressed_bytes) FROM system.columns WHERE table = "
                        f"'{local_summary}' FORMAT TSV").strip() + " bytes on disk (the first shard's)")

view = f"x >= {low!r} AND x < {high!r}"
scan, median, best = timed(lambda: run(
    f"SELECT {column('x')} AS c, {M4} FROM (SELECT toFloat64(t) AS x, toFloat64(v) AS y "
    f"FROM {table} WHERE toFloat64(t) >= {low!r} AND toFloat64(t) < {high!r}) "
    f"GROUP BY c FORMAT TSV"))
show(f"scan: {columns} pixel columns", median, best)

edges, median, best = timed(lambda: run(
    f"SELECT DISTINCT b FROM {summary} WHERE {in_view} AND {straddles} FORMAT TSV").split())
show(f"straddling buckets ({len(edges)}) from the summary", median, best)

buckets = ",".join(edges)
whole, median, best = timed(lambda: run(
    f"SELECT {column('tmin')} AS c, sum(n), min(tmin), argMin(vfirst, tmin), max(tmax), "
    "argMax(vlast, tmax), argMin(tlow, vlow), min(vlow), argMax(thigh, vhigh), max(vhigh) "
    f"FROM {summary} WHERE {in_view} AND NOT ({straddles}) AND b NOT IN ({buckets}) "
    "GROUP BY c FORMAT TSV"))
show("whole buckets merged into pixel columns", median, best)

edge_m4 = f"SELECT {column('x')} AS c, {M4} FROM (SELECT toFloat64(t) AS x, toFloat64(v) AS y FROM {table} "
scanned, median, best = timed(lambda: run(
    f"{edge_m4} PREWHERE intDiv(t, {bucket}) IN ({buckets}) WHERE {view}) GROUP BY c FORMAT TSV"))
show("their rows: one scan of t, by the bucket set", median, best)


def by_ranges(per_query=8, connections=15):
    queries = iter([
        f"{edge_m4} WHERE "
        + " OR ".join(f"(t >= {int(b) * bucket} AND t < {(int(b) + 1) * bucket})"
                      for b in edges[i:i + per_query])
        + f") WHERE {view} GROUP BY c FORMAT TSV"
        for i in range(0, len(edges), per_query)])
    answers, lock = [], threading.Lock()

    def work():
        conn = connect()
        while True:
            with lock:
                sql = next(queries, None)
            if sql is None:
                return
            text = run(sql, conn)
            with lock:
                answers.append(text)

    workers = [threading.Thread(target=work) for _ in range(connections)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    return "".join(answers)


ranged, median, best = timed(by_ranges)
show("their rows: 8 ranges a query, 15 connections", median, best)


def merged(*answers):
    columns = {}
    for answer in answers:
        for r in rows_of(answer):
            c, n = int(r[0]), int(r[1])
            first, last = (float(r[2]), float(r[3])), (float(r[4]), float(r[5]))
            lo, hi = float(r[7]), float(r[9])
            if c in columns:
                m = columns[c]
                columns[c] = (m[0] + n, min(m[1], first), max(m[2], last), min(m[3], lo),
                              max(m[4], hi))
            else:
                columns[c] = (n, first, last, lo, hi)
    return columns


expected = merged(scan)
print("summary and rows give the scan's pixel columns:",
      merged(whole, scanned) == expected and merged(whole, ranged) == expected)
for shard in shards:
    run(f"DROP TABLE {local_summary}", connect(shard))
if cluster:
    run(f"DROP TABLE {summary}")
