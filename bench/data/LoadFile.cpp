// bench_load_file: loads one file once and prints what it took, for compare_loaders.sh.
//   bench_load_file --make-bench-file [ROWS] makes the benchmark file of ROWS rows (2,000,000)
//                                            if absent, prints its path
//   bench_load_file --make-dated-file ROWS seconds|comma|semicolon
//                                            the same for the files of a date-time and four
//                                            signals (BenchFile.h)
//   bench_load_file [--threads N] FILE       loads FILE with N threads (0: all cores)
//   bench_load_file --sequential FILE        loads FILE with the reference loader
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchFile.h"
#include "data/Loader.h"
#include "data/WorkerPool.h"

namespace {

long PeakRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Usage() {
    std::fputs(
        "usage: bench_load_file --make-bench-file [ROWS]\n"
        "       bench_load_file --make-dated-file ROWS seconds|comma|semicolon\n"
        "       bench_load_file [--threads N | --sequential] FILE\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 2 || argc == 3) && std::string(argv[1]) == "--make-bench-file") {
        const int rows = argc == 3 ? std::atoi(argv[2]) : 2'000'000;
        if (rows <= 0) {
            return Usage();
        }
        std::printf("%s\n", EnsureBenchFile(rows).c_str());
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--make-dated-file") {
        const int rows = std::atoi(argv[2]);
        const std::string kind = argv[3];
        if (rows <= 0 || (kind != "seconds" && kind != "comma" && kind != "semicolon")) {
            return Usage();
        }
        const TBenchDialect dialect = kind == "seconds" ? TBenchDialect::Seconds
                                      : kind == "comma" ? TBenchDialect::Comma
                                                        : TBenchDialect::Semicolon;
        std::printf("%s\n", EnsureDatedBenchFile(rows, dialect).c_str());
        return 0;
    }
    unsigned threads = 0;
    bool sequential = false;
    int next = 1;
    if (argc == 4 && std::string(argv[1]) == "--threads") {
        threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
        next = 3;
    } else if (argc == 3 && std::string(argv[1]) == "--sequential") {
        sequential = true;
        next = 2;
    } else if (argc != 2) {
        return Usage();
    }
    const std::string path = argv[next];

    const long baseline = PeakRssKib();
    const auto start = std::chrono::steady_clock::now();
    const TLoadResult result =
        sequential ? ReadDataFileSequential(path) : ReadDataFile(path, {threads, {}});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = PeakRssKib();
    if (result.Status != TLoadStatus::Ok) {
        std::fprintf(stderr, "bench_load_file: %s\n", result.Detail.c_str());
        return 1;
    }
    std::size_t values = 0;
    for (const TDdoubleColl& column : result.Store.Columns) {
        values += column.GetItemsInContainer();
    }
    // The threads the loader starts from: as asked, or as many as the process may run on.
    const unsigned used = sequential ? 1 : threads != 0 ? threads : UsableProcessors();
    std::printf(
        "rows=%zu columns=%zu seconds=%.4f values=%zu peak_kib=%ld baseline_kib=%ld threads=%u\n",
        result.Store.Columns[0].GetItemsInContainer(), result.Store.Columns.size(), seconds, values,
        peak, baseline, used);
    return 0;
}
