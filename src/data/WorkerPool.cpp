#include "data/WorkerPool.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include <algorithm>
#include <system_error>

namespace {

// Keeps a new helper off the processor its creator runs on: Linux may start it there and leave
// the two sharing it for many milliseconds while other processors idle, so that a two-thread
// load runs at one-thread speed. A helper lives for one load, so the restriction ends with it.
void KeepOffThisProcessor([[maybe_unused]] std::thread& helper) {
#ifdef __linux__
    cpu_set_t allowed;
    const int here = sched_getcpu();
    if (here < 0 || pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) != 0) {
        return;
    }
    CPU_CLR(here, &allowed);
    if (CPU_COUNT(&allowed) > 0) {
        pthread_setaffinity_np(helper.native_handle(), sizeof allowed, &allowed);
    }
#endif
}

}  // namespace

unsigned UsableProcessors() {
#ifdef __linux__
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<unsigned>(std::max(CPU_COUNT(&allowed), 1));
    }
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

TWorkerPool::TWorkerPool(unsigned helpers) {
    Helpers.reserve(helpers);
    try {
        for (unsigned i = 0; i < helpers; ++i) {
            Helpers.emplace_back(&TWorkerPool::Serve, this, i + 1);
            KeepOffThisProcessor(Helpers.back());
        }
    } catch (const std::system_error&) {
        // No more threads to be had: those running, and the caller, still do all the work.
    }
}

TWorkerPool::~TWorkerPool() {
    {
        const std::lock_guard lock(Lock);
        Quit = true;
    }
    Wake.notify_all();
    for (std::thread& helper : Helpers) {
        helper.join();
    }
}

void TWorkerPool::Run(const std::function<void(unsigned)>& job) {
    {
        const std::lock_guard lock(Lock);
        Job = &job;
        ++Generation;
        Running = static_cast<unsigned>(Helpers.size());
    }
    Wake.notify_all();
    job(0);
    std::unique_lock lock(Lock);
    Finished.wait(lock, [this] { return Running == 0; });
}

void TWorkerPool::Serve(unsigned worker) {
    std::uint64_t seen = 0;
    while (true) {
        const std::function<void(unsigned)>* job;
        {
            std::unique_lock lock(Lock);
            Wake.wait(lock, [&] { return Quit || Generation != seen; });
            if (Quit) {
                return;
            }
            seen = Generation;
            job = Job;
        }
        (*job)(worker);
        const std::lock_guard lock(Lock);
        if (--Running == 0) {
            Finished.notify_one();
        }
    }
}
