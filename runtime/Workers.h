// Parts of one piece of work run side by side: the platform's worker threads take parts, the calling
// thread takes its share, and the call returns when every part is done. With one thread every part runs
// on the caller's thread, in order.
#pragma once
#include <cstdint>

namespace korvane {

// The most threads that share a job, the caller's included.
constexpr int32_t kMaxWorkers = 8;

class Workers {
public:
    using Job = void (*)(void* context, int32_t part, int32_t worker);

    virtual ~Workers() = default;
    // How many threads share a job, the caller's included: 1 to kMaxWorkers.
    virtual int32_t count() const = 0;
    // Calls job(context, part, worker) once for each part 0..parts-1 and returns when all have returned.
    // `worker` (0..count()-1) names the thread, so that a part may use that thread's scratch; which
    // thread takes which part varies, so parts must not depend on each other.
    virtual void run(int32_t parts, Job job, void* context) = 0;
};

// The caller's thread alone.
Workers& serialWorkers();

// run() with a callable taking (part, worker); nothing is allocated.
template <class Callable>
void runParts(Workers& workers, int32_t parts, Callable& callable) {
    workers.run(
        parts,
        [](void* context, int32_t part, int32_t worker) { (*static_cast<Callable*>(context))(part, worker); },
        &callable);
}

}  // namespace korvane
