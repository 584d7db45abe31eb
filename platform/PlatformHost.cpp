// Launch settings, the state log, the sound system and the saved record, shared by the SDL and headless
// hosts.
#include "platform/PlatformHost.h"

#include "platform/RecordFile.h"
#include "platform/SettingsFile.h"
#include "runtime/String.h"

namespace korvane {

namespace {

// The longest path the file system takes.
constexpr size_t kPathBytes = 4096;

}  // namespace

PlatformHost::PlatformHost(const LaunchSettings& settings, std::unique_ptr<WaveQueue> soundDevice)
    : m_settings(settings), m_soundDevice(std::move(soundDevice)), m_sound(*m_soundDevice) {
    if (!settings.options.audioOut.empty()) m_soundDevice->recordInto(&m_track);
    loadSettingsFile(settings.configDir, m_userSettings);
}

std::string PlatformHost::takeLastInput() {
    DesktopInput* input = desktopInput();
    return input != nullptr ? input->takeLastInput() : std::string();
}

bool PlatformHost::saveSettings() {
    std::string error;
    if (saveSettingsFile(m_settings.configDir, m_userSettings, error)) return true;
    std::fprintf(stderr, "korvane: the settings were not saved to %s%s: %s\n", m_settings.configDir.c_str(),
                 kSettingsFileName, error.c_str());
    return false;
}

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

void PlatformHost::playSound(const String* name) {
    if (name == nullptr) return;
    const std::string path = m_settings.programDir + name->chars() + ".wav";
    if (path.size() < kPathBytes) m_sound.playWave(path);
}

void PlatformHost::stopSound() { m_sound.stopAllSounds(); }
int32_t PlatformHost::readRecord(uint8_t* bytes, int32_t capacity) {
    return readRecordFile(m_settings.saveDir + kRecordFileName, bytes, capacity);
}

bool PlatformHost::writeRecord(const uint8_t* bytes, int32_t length) {
    std::string error;
    if (writeRecordFile(m_settings.saveDir, kRecordFileName, bytes, length, error)) return true;
    std::printf("korvane: the game was not saved to %s%s: %s\n", m_settings.saveDir.c_str(), kRecordFileName,
                error.c_str());
    std::fflush(stdout);
    return false;
}

}  // namespace korvane
