// What every backend's host shares: the launch settings the game asks about, the state log, the saved
// record and the sound system over the backend's audio device.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/DesktopInput.h"
#include "platform/Device.h"
#include "platform/Options.h"
#include "platform/SoundSystem.h"
#include "platform/WaveQueue.h"
#include "platform/WorkerPool.h"
#include "runtime/Host.h"

namespace korvane {

struct LaunchSettings {
    Options options;
    const DeviceProfile* profile = nullptr;
    std::string programDir;
    std::string saveDir;
    // Where settings.ini lives; "" when nowhere (no home).
    std::string configDir;
};

class PlatformHost : public Host {
public:
    // The device is the backend's audio output; it records the run's track when --audio-out asks.
    PlatformHost(const LaunchSettings& settings, std::unique_ptr<WaveQueue> soundDevice);
    ~PlatformHost() override;

    const char* programDirectory() override { return m_settings.programDir.c_str(); }
    // Only a regular file opens: a FIFO, a device or a directory in a data file's place is refused.
    std::FILE* openFile(const char* path, std::string& problem) override;
    const char* platformType() override { return m_settings.profile->platformText; }
    const char* saveDirectory() override { return m_settings.saveDir.c_str(); }
    const char* viewModelName() override { return m_settings.options.viewModel.c_str(); }
    bool tutorialWanted() override { return !m_settings.options.noTutorial; }
    void writeStateLine(const char* line) override;
    Settings& settings() override { return m_userSettings; }
    bool desktop() override { return m_settings.profile->desktop; }
    std::string takeLastInput() override;
    // settings.ini in the settings directory; a failed write prints one line with the path and why.
    bool saveSettings() override;
    // Plays the sound file name + ".wav" of the resource directory.
    void playSound(const String* name) override;
    void stopSound() override;
    bool engineSounds() override;
    void runEngine(uintptr_t id, int32_t revs, int32_t level) override;
    void fadeOutMusic() override;
    void setSoundLevels(int32_t master, int32_t effects, int32_t music) override;
    // The record "korvane" of the save directory; a failed save prints one line with the path and why.
    int32_t readRecord(uint8_t* bytes, int32_t capacity) override;
    bool writeRecord(const uint8_t* bytes, int32_t length) override;
    // The pool of the threads asked for (--threads, else the Video setting on the desktop); a changed
    // setting starts a new pool at the next frame, never while a frame is being drawn.
    Workers& workers() override;
    // --render-scale when given, else the Video setting on the desktop; full resolution on the handhelds.
    int32_t renderScale() override;

    const Options& options() const { return m_settings.options; }
    // Milliseconds since the start of the run, on the backend's clock.
    virtual int64_t elapsed() const = 0;
    AudioTrack& soundTrack() { return m_track; }
    SoundSystem& soundSystem() { return m_sound; }

    // Creates the state log and the sound log when they were asked for; false with a one-line error when
    // one cannot be.
    bool openStateLog(std::string& error);
    // Closes the state and sound logs; false, with a line naming one, when a line could not be written.
    bool closeLogs();

protected:
    WaveQueue& soundDevice() { return *m_soundDevice; }
    // The backend's desktop bindings, when the profile has them.
    virtual DesktopInput* desktopInput() { return nullptr; }

    const LaunchSettings& m_settings;

private:
    // The threads a frame is drawn with now, from the command line, the setting and the profile.
    int32_t wantedThreads() const;

    std::FILE* m_stateLog = nullptr;
    std::FILE* m_soundLog = nullptr;
    Settings m_userSettings;
    AudioTrack m_track;
    // Declared before the sound system, which closes it when it goes.
    std::unique_ptr<WaveQueue> m_soundDevice;
    SoundSystem m_sound;
    std::unique_ptr<WorkerPool> m_workers;
    // The settings' generation the pool was last checked against.
    uint32_t m_workersGeneration = 0;
};

}  // namespace korvane
