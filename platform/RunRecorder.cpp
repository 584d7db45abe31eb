// Frame log lines and screenshots, both of the device screen as a person sees it.
#include "platform/RunRecorder.h"

#include <cinttypes>

namespace korvane {

RunRecorder::~RunRecorder() {
    if (m_frameLog != nullptr) std::fclose(m_frameLog);
}

bool RunRecorder::open(const Options& options, std::string& error) {
    m_shots = options.shots;
    m_taken.assign(m_shots.size(), false);
    if (options.frameLog.empty()) return true;
    m_frameLog = std::fopen(options.frameLog.c_str(), "w");
    if (m_frameLog == nullptr) error = "cannot write the frame log " + options.frameLog;
    return m_frameLog != nullptr;
}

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
    takeShots(m_frameMs + 1, screen);
}

void RunRecorder::clockAdvancing(int64_t ms, const Screen& screen) {
    flush(screen);
    takeShots(ms, screen);
}

void RunRecorder::takeShots(int64_t ms, const Screen& screen) {
    for (size_t i = 0; i < m_shots.size(); ++i) {
        if (m_taken[i] || m_shots[i].ms >= ms) continue;
        m_taken[i] = true;
        if (!screen.writePng(m_shots[i].path)) {
            std::printf("korvane: cannot write %s\n", m_shots[i].path.c_str());
            m_failed = true;
        }
    }
}

bool RunRecorder::finish(int64_t ms, const Screen& screen) {
    clockAdvancing(ms + 1, screen);
    for (size_t i = 0; i < m_shots.size(); ++i) {
        if (!m_taken[i]) {
            std::printf("korvane: the run ended at %" PRId64 " ms, before the shot %s at %" PRId64 " ms\n", ms,
                        m_shots[i].path.c_str(), m_shots[i].ms);
        }
    }
    if (m_frameLog != nullptr) {
        m_failed = std::fclose(m_frameLog) != 0 || m_failed;
        m_frameLog = nullptr;
    }
    std::fflush(stdout);
    return !m_failed;
}

}  // namespace korvane
