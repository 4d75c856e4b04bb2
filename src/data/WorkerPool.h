#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The processors this process may run on (its CPU affinity), at least 1.
unsigned UsableProcessors();

// Helper threads that live for one load and run each of its passes beside the calling thread,
// so that a pass costs a wake-up rather than a thread's creation and join.
class TWorkerPool {
  public:
    // Starts up to `helpers` threads, fewer when the system gives no more.
    explicit TWorkerPool(unsigned helpers);
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    // The workers, the calling thread included.
    unsigned Size() const { return static_cast<unsigned>(Helpers.size()) + 1; }
    // Runs job(worker) on every helper (workers 1 and up) and on the calling thread (worker 0),
    // and returns once every one has returned. The job must not throw.
    void Run(const std::function<void(unsigned worker)>& job);

  private:
    void Serve(unsigned worker);

    std::mutex Lock;
    std::condition_variable Wake;
    std::condition_variable Finished;
    const std::function<void(unsigned)>* Job = nullptr;
    std::uint64_t Generation = 0;
    unsigned Running = 0;
    bool Quit = false;
    std::vector<std::thread> Helpers;
};

// The pool a load of `items` blocks runs on: `given` when there is one; otherwise `own`, started
// for as many threads as asked (0: as many as the process may run on), no more than the blocks.
inline TWorkerPool& LoadPool(TWorkerPool* given, std::optional<TWorkerPool>& own, unsigned threads,
                             std::size_t items) {
    if (given != nullptr) {
        return *given;
    }
    threads = threads != 0 ? threads : UsableProcessors();
    threads =
        static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(items, 1)));
    own.emplace(threads - 1);
    return *own;
}

// The passes of one parallel load over its items (blocks, columns): each pass hands the items
// out to the workers in turn until none is left below the horizon, or the load is stopped, which
// ends every pass after it too.
class TItemPasses {
  public:
    // Runs job(item, worker) on every worker of the pool, the calling thread being worker 0;
    // after each of its own items the calling thread calls afterItem(), which returns false to
    // stop the load. What a job throws stops the load and is rethrown here, on the calling
    // thread.
    template <class Job, class AfterItem>
    void Run(TWorkerPool& pool, std::size_t items, const Job& job, const AfterItem& afterItem) {
        Next = 0;
        Horizon = items;
        pool.Run([&](unsigned worker) {
            try {
                while (!Stopped) {
                    const std::size_t item = Next.fetch_add(1);
                    if (item >= Horizon) {
                        return;
                    }
                    job(item, worker);
                    if (worker == 0 && !afterItem()) {
                        Stopped = true;
                    }
                }
            } catch (...) {
                const std::lock_guard lock(Lock);
                if (!Exception) {
                    Exception = std::current_exception();
                }
                Stopped = true;
            }
        });
        if (Exception) {
            std::rethrow_exception(Exception);
        }
    }
    // The items from `limit` on are not needed any more.
    void LowerHorizon(std::size_t limit) {
        std::size_t horizon = Horizon;
        while (limit < horizon && !Horizon.compare_exchange_weak(horizon, limit)) {
        }
    }
    void Stop() { Stopped = true; }
    bool IsStopped() const { return Stopped; }

  private:
    std::atomic<std::size_t> Next{0};
    std::atomic<std::size_t> Horizon{0};
    std::atomic<bool> Stopped{false};
    std::mutex Lock;  // guards Exception
    std::exception_ptr Exception;
};
