// Launch settings, the state log, the sound system and the saved record, shared by the SDL and headless
// hosts.
#include "platform/PlatformHost.h"

#include <cstring>

#include "platform/RecordFile.h"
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

PlatformHost::~PlatformHost() {
    if (m_stateLog != nullptr) std::fclose(m_stateLog);
    if (m_soundLog != nullptr) std::fclose(m_soundLog);
}

bool PlatformHost::openStateLog(std::string& error) {
    const std::string& state = m_settings.options.stateLog;
    if (!state.empty() && (m_stateLog = std::fopen(state.c_str(), "w")) == nullptr) {
        error = "cannot write the state log " + state;
        return false;
    }
    const std::string& sounds = m_settings.options.soundLog;
    if (!sounds.empty() && (m_soundLog = std::fopen(sounds.c_str(), "w")) == nullptr) {
        error = "cannot write the sound log " + sounds;
        return false;
    }
    return true;
}

void PlatformHost::writeStateLine(const char* line) {
    if (m_stateLog == nullptr) return;
    std::fputs(line, m_stateLog);
    std::fputc('\n', m_stateLog);
}

// Sounds whose names begin with "music" are the music: at the music's level, and one gives way to the next.
void PlatformHost::playSound(const String* name) {
    if (name == nullptr) return;
    const std::string path = m_settings.programDir + name->chars() + ".wav";
    if (path.size() >= kPathBytes) return;
    if (m_soundLog != nullptr) std::fprintf(m_soundLog, "ms=%lld sound=%s\n", static_cast<long long>(elapsed()), name->chars());
    const bool music = std::strncmp(name->chars(), "music", 5) == 0;
    m_sound.playWave(path, music ? SoundKind::music : SoundKind::effect);
}

void PlatformHost::stopSound() { m_sound.stopAllSounds(); }

// The desktop profile hears its engines unless told otherwise; the handhelds keep the motor's sound.
bool PlatformHost::engineSounds() {
    const int32_t chosen = m_settings.options.engineSound;
    return chosen == 1 || (chosen == -1 && std::strcmp(m_settings.profile->name, "desktop") == 0);
}

void PlatformHost::runEngine(uintptr_t id, int32_t revs, int32_t level) {
    if (!engineSounds()) return;
    const EngineLoops loops{m_settings.programDir + "engine1.wav", m_settings.programDir + "engine2.wav"};
    m_sound.runEngine(loops, EngineState{id, revs, level});
}

void PlatformHost::fadeOutMusic() { m_sound.fadeOutMusic(); }

void PlatformHost::setSoundLevels(int32_t master, int32_t effects, int32_t music) {
    m_sound.setLevels(SoundLevels{master, effects, music});
}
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
