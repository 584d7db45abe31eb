/*
 * The single-threaded Workers: count is one, and run calls the job for each part in ascending
 * order on the caller's thread, as worker 0.
 */
#include "runtime/Workers.h"

namespace korvane {

namespace {

class SerialWorkers final : public Workers {
public:
    int32_t count() const override { return 1; }
    void run(int32_t parts, Job job, void* context) override {
        for (int32_t part = 0; part < parts; ++part) job(context, part, 0);
    }
};

}  // namespace

// One shared instance, built on the first call.
Workers& serialWorkers() {
    static SerialWorkers workers;
    return workers;
}

}  // namespace korvane
