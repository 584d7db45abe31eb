// Launch settings, the state log, the sound system and the saved record, shared by the SDL and headless
// hosts.
#include "platform/PlatformHost.h"

#include <cstring>

#include "platform/DataFile.h"
#include "platform/RecordFile.h"
#include "platform/SettingsFile.h"
#include "runtime/Diagnostic.h"
#include "runtime/RenderSettings.h"
#include "runtime/String.h"

namespace korvane {

namespace {

// The longest path the file system takes.
constexpr size_t kPathBytes = 4096;

}  // namespace

PlatformHost::PlatformHost(const LaunchSettings& settings, std::unique_ptr<WaveQueue> soundDevice)
    : m_settings(settings),
      m_soundDevice(std::move(soundDevice)),
      m_sound(*m_soundDevice) {
    if (!settings.options.audioOut.empty()) m_soundDevice->recordInto(&m_track);
    loadSettingsFile(settings.configDir, m_userSettings);
    m_workersGeneration = m_userSettings.generation();
    m_workers = std::make_unique<WorkerPool>(wantedThreads());
    setSoundLevels(m_userSettings.number(Setting::volumeMaster), m_userSettings.number(Setting::volumeEffects),
                   m_userSettings.number(Setting::volumeMusic));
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

PlatformHost::~PlatformHost() { closeLogs(); }

int32_t PlatformHost::wantedThreads() const {
    const bool fromSetting = m_settings.profile->desktop;
    const int32_t asked = chosenRenderThreads(m_settings.options.threads, m_userSettings.number(Setting::renderThreads),
                                              fromSetting);
    return drawingThreads(asked, isHandheld(*m_settings.profile));
}

// Asked on the game thread as a frame starts, and by drawing threads within one: the pool is replaced only
// while it runs no job.
Workers& PlatformHost::workers() {
    const uint32_t generation = m_userSettings.generation();
    if (generation != m_workersGeneration && !m_workers->busy()) {
        m_workersGeneration = generation;
        const int32_t wanted = wantedThreads();
        if (wanted != m_workers->count()) m_workers = std::make_unique<WorkerPool>(wanted);
    }
    return *m_workers;
}

int32_t PlatformHost::renderScale() {
    return chosenRenderDivisor(m_settings.options.renderScale, m_userSettings.number(Setting::renderScale),
                               m_settings.profile->desktop);
}

namespace {

// A log closed; false, with a line naming it, when a line could not be written (a full disk shows here).
bool closeLog(std::FILE*& log, const char* what, const std::string& path) {
    if (log == nullptr) return true;
    const bool written = std::ferror(log) == 0;
    const bool closed = std::fclose(log) == 0;
    log = nullptr;
    if (written && closed) return true;
    report("cannot write the %s %s", what, path.c_str());
    return false;
}

}  // namespace

bool PlatformHost::closeLogs() {
    const bool state = closeLog(m_stateLog, "state log", m_settings.options.stateLog);
    const bool sounds = closeLog(m_soundLog, "sound log", m_settings.options.soundLog);
    return state && sounds;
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

std::FILE* PlatformHost::openFile(const char* path, std::string& problem) { return openDataFile(path, problem); }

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
