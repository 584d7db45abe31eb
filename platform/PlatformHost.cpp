// Launch settings, the state log, the sound system and the saved record, shared by the SDL and headless
// hosts.
#include "platform/PlatformHost.h"

#include "platform/DataFile.h"
#include "platform/RecordFile.h"
#include "runtime/Diagnostic.h"
#include "runtime/String.h"

namespace korvane {

namespace {

// The longest path the file system takes.
constexpr size_t kPathBytes = 4096;

}  // namespace

PlatformHost::PlatformHost(const LaunchSettings& settings, std::unique_ptr<WaveQueue> soundDevice)
    : m_settings(settings), m_soundDevice(std::move(soundDevice)), m_sound(*m_soundDevice) {
    if (!settings.options.audioOut.empty()) m_soundDevice->recordInto(&m_track);
}

PlatformHost::~PlatformHost() { closeStateLog(); }

bool PlatformHost::closeStateLog() {
    if (m_stateLog == nullptr) return true;
    const bool written = std::ferror(m_stateLog) == 0;
    const bool closed = std::fclose(m_stateLog) == 0;
    m_stateLog = nullptr;
    if (written && closed) return true;
    report("cannot write the state log %s", m_settings.options.stateLog.c_str());
    return false;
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

std::FILE* PlatformHost::openFile(const char* path, std::string& problem) { return openDataFile(path, problem); }

void PlatformHost::playSound(const String* name) {
    if (name == nullptr) return;
    const std::string path = m_settings.programDir + name->chars() + ".wav";
    if (path.size() < kPathBytes) m_sound.playWave(path);
}

void PlatformHost::stopSound() { m_sound.stopAllSounds(); }

// Without a save directory (no home) nothing is read or written: that was said once at the start.
int32_t PlatformHost::readRecord(uint8_t* bytes, int32_t capacity) {
    if (m_settings.saveDir.empty()) return 0;
    const std::string path = m_settings.saveDir + kRecordFileName;
    std::string problem;
    const int32_t got = readRecordFile(path, bytes, capacity, &problem);
    if (!problem.empty()) report("the saved game %s: %s; the game starts as new", path.c_str(), problem.c_str());
    return got;
}

bool PlatformHost::writeRecord(const uint8_t* bytes, int32_t length) {
    if (m_settings.saveDir.empty()) return false;
    std::string error;
    if (writeRecordFile(m_settings.saveDir, kRecordFileName, bytes, length, error)) return true;
    report("the game was not saved to %s%s: %s", m_settings.saveDir.c_str(), kRecordFileName, error.c_str());
    return false;
}

}  // namespace korvane
