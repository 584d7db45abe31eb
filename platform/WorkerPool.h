// The worker threads that draw a frame's parts side by side: started once, waiting between jobs.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/Workers.h"

namespace korvane {

class WorkerPool final : public Workers {
public:
    // `threads` (clamped to 1..kMaxWorkers) share each job, the calling thread one of them.
    explicit WorkerPool(int32_t threads);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int32_t count() const override { return m_count; }
    void run(int32_t parts, Job job, void* context) override;
    // Whether a job is in hand: asked before the pool is replaced.
    bool busy() const { return m_busy.load(std::memory_order_acquire); }

private:
    void serve(int32_t worker);
    // Takes parts until none is left; true when this call finished the job's last part.
    bool takeParts(int32_t worker);

    int32_t m_count;
    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    // The job in hand, changed only under the lock while no part of it is running.
    Job m_job = nullptr;
    void* m_context = nullptr;
    int32_t m_parts = 0;
    int32_t m_next = 0;      // the next part to take
    int32_t m_finished = 0;  // parts returned
    uint64_t m_generation = 0;
    bool m_stop = false;
    std::atomic<bool> m_busy{false};
};

// The threads a frame is drawn with: `asked` when given (1..kMaxWorkers), else the machine's cores up
// to kMaxWorkers, or 1 where `single` (the handheld profiles draw on the game thread alone).
int32_t drawingThreads(int32_t asked, bool single);

}  // namespace korvane
