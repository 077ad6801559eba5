#ifndef LOXA_ENGINE_UTIL_CWORKERPOOL_H
#define LOXA_ENGINE_UTIL_CWORKERPOOL_H

/**
 * @file
 * @brief A fixed set of threads that share the chunks of a loop.
 */

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace loxa::engine {

/**
 * @brief Runs the iterations of a loop on several threads, the calling thread among them.
 *
 * The threads are started once and wait between loops, so that a pool can serve many short
 * loops (a split search hands over a few hundred splits at a time). Workers are numbered
 * 0 .. GetNumWorkers()-1, the calling thread being worker 0, so that each can keep its own
 * scratch space.
 */
class CWorkerPool {
public:
    /// The loop body: iterations [begin, end) on worker @p worker.
    using Body = std::function<void(std::size_t begin, std::size_t end, unsigned worker)>;

    /**
     * @brief The processors this process may run on: those of its affinity mask, which batch
     * systems and taskset narrow to what a job was given (the whole machine otherwise); at
     * least 1.
     */
    static unsigned AvailableThreads();
    /// @p requested workers, or AvailableThreads() when @p requested is 0.
    static unsigned WorkersFor(unsigned requested) {
        return requested ? requested : AvailableThreads();
    }

    /// A pool of @p numWorkers workers (at least 1); numWorkers - 1 threads are started.
    explicit CWorkerPool(unsigned numWorkers);
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    unsigned GetNumWorkers() const { return static_cast<unsigned>(threads.size()) + 1; }

    /**
     * @brief Calls @p body for consecutive chunks of at most @p chunk iterations of
     * [0, @p count), spread over the workers, and returns when all are done.
     *
     * Chunks are handed out in order as workers become free. When @p body throws, no further
     * chunk is started and the first exception is rethrown here.
     */
    void ParallelFor(std::size_t count, std::size_t chunk, const Body& body);

private:
    void WorkerLoop(unsigned worker);
    void RunChunks(unsigned worker);

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    /// The loop being run; valid while busy > 0.
    const Body* body = nullptr;
    std::size_t count = 0;
    std::size_t chunk = 1;
    std::atomic<std::size_t> next{0};
    /// Incremented for each loop, so that a worker runs each loop once.
    unsigned long generation = 0;
    /// Threads that have not finished the current loop.
    unsigned busy = 0;
    bool stopping = false;
    std::exception_ptr error;
};

} // namespace loxa::engine

#endif
