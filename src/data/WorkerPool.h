#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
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
