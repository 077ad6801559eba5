/*
 * ParallelFor publishes a loop under the mutex, wakes the threads and works through chunks itself
 * as worker 0, while each started thread does the same from WorkerLoop. Chunks are claimed from
 * one atomic counter, and the call returns only once busy is back at zero. The loop's fields are
 * shared, so parallel calls on one pool must not overlap or nest.
 */
#include "engine/util/cworkerpool.h"

#include <sched.h>

#include <algorithm>

namespace loxa::engine {

unsigned CWorkerPool::AvailableThreads() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

CWorkerPool::CWorkerPool(unsigned numWorkers) {
    for (unsigned w = 1; w < numWorkers; ++w) threads.emplace_back([this, w] { WorkerLoop(w); });
}

CWorkerPool::~CWorkerPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
}

void CWorkerPool::ParallelFor(std::size_t param_count, std::size_t param_chunk,
                              const Body& param_body) {
    param_chunk = std::max<std::size_t>(param_chunk, 1);
    if (threads.empty() || param_count <= param_chunk) {
        for (std::size_t b = 0; b < param_count; b += param_chunk)
            param_body(b, std::min(b + param_chunk, param_count), 0);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        body = &param_body;
        count = param_count;
        chunk = param_chunk;
        next = 0;
        error = nullptr;
        // Counts even threads that will find no chunk left: each must check in before the loop's
        // fields may change.
        busy = static_cast<unsigned>(threads.size());
        ++generation;
    }
    wake.notify_all();
    RunChunks(0);
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [this] { return busy == 0; });
        body = nullptr;
        failure = error;
    }
    if (failure) std::rethrow_exception(failure);
}

void CWorkerPool::WorkerLoop(unsigned worker) {
    unsigned long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // A thread that was not yet waiting at the notification still sees the new generation
            // and runs the loop.
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
        }
        RunChunks(worker);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (--busy == 0) finished.notify_one();
        }
    }
}

void CWorkerPool::RunChunks(unsigned worker) {
    for (;;) {
        // With count 10 and chunk 4, claims start at 0, 4 and 8; the last covers [8, 10).
        const std::size_t b = next.fetch_add(chunk);
        if (b >= count) return;
        try {
            (*body)(b, std::min(b + chunk, count), worker);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!error) error = std::current_exception();
            // Later claims now start at or past the end, while chunks already running finish
            // normally.
            next = count;
        }
    }
}

} // namespace loxa::engine
