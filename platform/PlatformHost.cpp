// Launch settings and the state log, shared by the SDL and headless hosts.
#include "platform/PlatformHost.h"

namespace korvane {

PlatformHost::PlatformHost(const LaunchSettings& settings) : m_settings(settings) {}

PlatformHost::~PlatformHost() {
    if (m_stateLog != nullptr) std::fclose(m_stateLog);
}

bool PlatformHost::openStateLog(std::string& error) {
    const std::string& path = m_settings.options.stateLog;
    if (path.empty()) return true;
    m_stateLog = std::fopen(path.c_str(), "w");
    if (m_stateLog == nullptr) error = "cannot write the state log " + path;
    return m_stateLog != nullptr;
}

void PlatformHost::writeStateLine(const char* line) {
    if (m_stateLog == nullptr) return;
    std::fputs(line, m_stateLog);
    std::fputc('\n', m_stateLog);
}

}  // namespace korvane
