// The answer times of views of a table on a running server, through the table client, and the
// client's peak memory: views over the whole time range at 1,920 and 65,536 pixel columns, and
// zooms on a tenth, a hundredth and a ten-thousandth of it at 1,920, each RUNS times; and four
// full views asked at once, as the four windows of a table's start ask them.
// Usage: bench_table_views ADDRESS [RUNS]   (ADDRESS as plotix reads it, e.g.
//        clickhouse://127.0.0.1:8123/default.one?time=t&columns=v)
// Prints one line per view, then the process's peak resident memory.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "remote/ClickHouseTable.h"

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

template <class T, class Start>
T Wait(Start start) {
    std::optional<T> value;
    start([&value](T v) { value = std::move(v); });
    QEventLoop loop;
    while (!value) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return std::move(*value);
}

// Columns [0, columns) over the times [from, to], rows [0, 1080) over the values.
TViewColumns ViewOf(double from, double to, int columns, const TValueRange& values) {
    constexpr int kHeight = 1080;
    TLogicalMapping m;
    m.XScale = (columns - 1) / (to - from);  // the last time in the last column
    m.BaseX = TruncToInt64(from * m.XScale);
    m.YScale = -(kHeight * 0.8) / std::max(values.Max - values.Min, 1e-300);
    m.BaseY = TruncToInt64(values.Max * m.YScale) - kHeight / 10;
    return {m, {0, 0, columns, kHeight}};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_table_views ADDRESS [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    TTableAddress address;
    QString error;
    if (!ParseTableAddress(argv[1], address, error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 2;
    }
    TQueryLimits limits;
    limits.TimeoutMs = 600000;
    TClickHouseTable table(address, ResolveCredentials({}, {}), limits);
    const auto start = std::chrono::steady_clock::now();
    const TTableDescription description =
        Wait<TTableDescription>([&](auto done) { table.Describe(done); });
    if (!description.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n", description.Error.toUtf8().constData());
        return 1;
    }
    std::printf("rows=%llu describe_s=%.3f\n", (unsigned long long)description.Extent.Rows,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    const TValueRange time = description.Extent.Time;
    const TValueRange values = description.Extent.Columns[0].Values;
    const double span = time.Max - time.Min;
    const struct {
        const char* Name;
        double Share;
        int Columns;
    } views[] = {
        {"full", 1, 1920},          {"full", 1, 65536},           {"zoom-1/10", 0.1, 1920},
        {"zoom-1/100", 0.01, 1920}, {"zoom-1/10000", 1e-4, 1920},
    };
    // Four windows' first pictures: four full views of 1,920 columns asked at once, as four
    // windows opened together ask them, on channels of their own.
    {
        const TViewColumns view = ViewOf(time.Min, time.Max, 1920, values);
        std::vector<double> seconds;
        for (int run = 0; run < runs; ++run) {
            const auto begin = std::chrono::steady_clock::now();
            int answered = 0;
            bool failed = false;
            for (int channel = 1; channel <= 4; ++channel) {
                table.View(channel, 0, view, [&](TViewAnswer answer) {
                    failed = failed || !answer.Error.isEmpty();
                    ++answered;
                });
            }
            QEventLoop loop;
            while (answered < 4) {
                loop.processEvents(QEventLoop::WaitForMoreEvents);
            }
            if (failed) {
                std::fprintf(stderr, "a view of the four failed\n");
                return 1;
            }
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        }
        std::sort(seconds.begin(), seconds.end());
        std::printf("view=four-full columns=1920 best_s=%.3f median_s=%.3f\n", seconds.front(),
                    seconds[seconds.size() / 2]);
    }
    for (const auto& v : views) {
        const double from = time.Min + span * (1 - v.Share) / 2;
        const TViewColumns view = ViewOf(from, from + span * v.Share, v.Columns, values);
        std::vector<double> seconds;
        TViewAnswer answer;
        for (int run = 0; run < runs; ++run) {
            const auto begin = std::chrono::steady_clock::now();
            answer = Wait<TViewAnswer>([&](auto done) { table.View(1, 0, view, done); });
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            if (!answer.Error.isEmpty()) {
                std::fprintf(stderr, "%s\n", answer.Error.toUtf8().constData());
                return 1;
            }
        }
        std::sort(seconds.begin(), seconds.end());
        std::printf("view=%s columns=%d rows=%llu points=%zu best_s=%.3f median_s=%.3f\n", v.Name,
                    v.Columns, (unsigned long long)answer.Rows,
                    answer.Curve->Column(0).GetItemsInContainer(), seconds.front(),
                    seconds[seconds.size() / 2]);
    }
    std::printf("peak_rss_mb=%.1f\n", PeakMegabytes());
    return 0;
}
