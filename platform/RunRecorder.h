// What a run writes about its screen: the frame log (ms and hash per presented frame) and the screenshots
// asked for on the command line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Options.h"
#include "platform/Screen.h"

namespace korvane {

class RunRecorder {
public:
    RunRecorder() = default;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;
    ~RunRecorder();

    // Opens the frame log (when asked for); false with a one-line error when it cannot.
    bool open(const Options& options, std::string& error);

    // A frame was presented at `ms`; several presents at the same ms are one frame.
    void framePresented(int64_t ms);
    // Logs the pending frame and takes the shots due at or before its time.
    void flush(const Screen& screen);
    // The clock moves on to `ms`, so the screen stays as it is until then: shots due before it show it.
    void clockAdvancing(int64_t ms, const Screen& screen);
    // End of the run; shots that never came due are reported. False when one could not be written.
    bool finish(int64_t ms, const Screen& screen);

private:
    // Takes the shots due before `ms`.
    void takeShots(int64_t ms, const Screen& screen);

    std::string m_frameLogPath;
    std::FILE* m_frameLog = nullptr;
    std::vector<ShotRequest> m_shots;
    std::vector<bool> m_taken;
    bool m_pending = false;
    int64_t m_frameMs = 0;
    bool m_failed = false;
};

}  // namespace korvane
