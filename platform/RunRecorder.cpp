// Frame log lines and screenshots, both of the device screen as a person sees it.
#include "platform/RunRecorder.h"

#include <cinttypes>

#include "runtime/Diagnostic.h"

namespace korvane {

// The frame log is the only resource held; closing it here covers a recorder that is destroyed
// without `finish`, while `finish` sets the pointer to null so it is not closed twice.
RunRecorder::~RunRecorder() {
    if (m_frameLog != nullptr) std::fclose(m_frameLog);
}

// The shot list and its taken flags are set up before the frame-log check, so shots still work
// when no frame log was asked for; an empty path succeeds without opening anything.
bool RunRecorder::open(const Options& options, std::string& error) {
    m_shots = options.shots;
    m_taken.assign(m_shots.size(), false);
    if (options.frameLog.empty()) return true;
    m_frameLogPath = options.frameLog;
    m_frameLog = std::fopen(options.frameLog.c_str(), "w");
    if (m_frameLog == nullptr) error = "cannot write the frame log " + options.frameLog;
    return m_frameLog != nullptr;
}

// Only the latest time is kept, so presents at the same ms, or any presents before the next flush,
// give one log line.
void RunRecorder::framePresented(int64_t ms) {
    m_pending = true;
    m_frameMs = ms;
}

void RunRecorder::flush(const Screen& screen) {
    if (!m_pending) return;
    m_pending = false;
    if (m_frameLog != nullptr) {
        std::fprintf(m_frameLog, "%" PRId64 " %016" PRIx64 "\n", m_frameMs, screen.hash());
    }
    // Passing one past the frame time takes shots due exactly at it: a shot at 500 ms after a
    // frame at 500 ms fails `500 >= 501` and is taken.
    takeShots(m_frameMs + 1, screen);
}

void RunRecorder::clockAdvancing(int64_t ms, const Screen& screen) {
    flush(screen);
    takeShots(ms, screen);
}

void RunRecorder::takeShots(int64_t ms, const Screen& screen) {
    for (size_t i = 0; i < m_shots.size(); ++i) {
        // Each shot is taken once; a failed write still counts as taken, so it is reported once
        // and not retried on every frame.
        if (m_taken[i] || m_shots[i].ms >= ms) continue;
        m_taken[i] = true;
        if (!screen.writePng(m_shots[i].path)) {
            report("cannot write %s", m_shots[i].path.c_str());
            m_failed = true;
        }
    }
}

bool RunRecorder::finish(int64_t ms, const Screen& screen) {
    // One past the end time, so a shot due exactly when the run ends is still taken.
    clockAdvancing(ms + 1, screen);
    for (size_t i = 0; i < m_shots.size(); ++i) {
        if (!m_taken[i]) {
            report("the run ended at %" PRId64 " ms, before the shot %s at %" PRId64 " ms", ms, m_shots[i].path.c_str(),
                   m_shots[i].ms);
        }
    }
    if (m_frameLog != nullptr) {
        // A full disk shows only here: the lines were buffered.
        const bool written = std::ferror(m_frameLog) == 0;
        // `fclose` writes out the buffered lines, so a failure can show in either its result or
        // the stream's earlier error flag.
        if (std::fclose(m_frameLog) != 0 || !written) {
            report("cannot write the frame log %s", m_frameLogPath.c_str());
            m_failed = true;
        }
        m_frameLog = nullptr;
    }
    return !m_failed;
}

}  // namespace korvane
