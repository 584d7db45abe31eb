/*
 * Splits a job into numbered parts shared by the calling thread, as worker 0, and count - 1
 * threads started once here. run publishes the job under the lock and bumps the generation. Every
 * thread then takes parts from the shared next counter, and whoever returns the last part wakes
 * run, which clears the job. One part, or a pool of one thread, runs on the caller alone.
 */
#include "platform/WorkerPool.h"

#include <algorithm>

namespace korvane {

// threads = 0 gives one thread and no workers; threads = 4 starts workers 1 to 3.
WorkerPool::WorkerPool(int32_t threads) : m_count(std::clamp(threads, 1, kMaxWorkers)) {
    m_threads.reserve(static_cast<size_t>(m_count - 1));
    for (int32_t worker = 1; worker < m_count; ++worker) m_threads.emplace_back([this, worker] { serve(worker); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

namespace {

// Marks a pool busy for the length of a job, its serial runs included.
class BusyWhile {
public:
    explicit BusyWhile(std::atomic<bool>& busy) : m_busy(busy) { m_busy.store(true, std::memory_order_release); }
    ~BusyWhile() { m_busy.store(false, std::memory_order_release); }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    std::atomic<bool>& m_busy;
};

}  // namespace

void WorkerPool::run(int32_t parts, Job job, void* context) {
    // No parts returns at once, without marking the pool busy.
    if (parts <= 0) return;
    const BusyWhile busy(m_busy);
    if (m_count == 1 || parts == 1) {
        for (int32_t part = 0; part < parts; ++part) job(context, part, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_job = job, m_context = context, m_parts = parts, m_next = 0, m_finished = 0;
        // Workers compare the generation with the last one they served, so a wake-up without a new
        // job sends them back to sleep.
        ++m_generation;
    }
    m_wake.notify_all();
    takeParts(0);
    std::unique_lock<std::mutex> hold(m_lock);
    // When the caller finished the last part itself, the predicate already holds and no
    // notification is needed.
    m_done.wait(hold, [this] { return m_finished == m_parts; });
    // A worker that wakes late finds no job and takes nothing.
    m_job = nullptr;
}

bool WorkerPool::takeParts(int32_t worker) {
    std::unique_lock<std::mutex> hold(m_lock);
    bool last = false;
    while (m_job != nullptr && m_next < m_parts) {
        const int32_t part = m_next++;
        const Job job = m_job;
        void* const context = m_context;
        // The part runs outside the lock, so other threads can take parts meanwhile.
        hold.unlock();
        job(context, part, worker);
        hold.lock();
        last = ++m_finished == m_parts;
    }
    return last;
}

void WorkerPool::serve(int32_t worker) {
    // Starting at the pool's first generation, a new worker sleeps until the first job is
    // published.
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [&] { return m_stop || m_generation != seen; });
            if (m_stop) return;
            seen = m_generation;
        }
        if (takeParts(worker)) m_done.notify_one();
    }
}

int32_t drawingThreads(int32_t asked, bool single) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(asked), static_cast<void>(single);
    return 1;  // the page is built without threads
#else
    if (asked > 0) return std::min(asked, kMaxWorkers);
    if (single) return 1;
    // hardware_concurrency may return 0, which the clamp turns into 1.
    const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxWorkers);
#endif
}

}  // namespace korvane
