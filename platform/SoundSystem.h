// The sound system: sounds loaded once and kept by path, every playing one mixed into two alternating
// 512-byte buffers of the waveform output, with the engines' running sound and the player's levels. The
// game thread plays; the device's thread refills.
#pragma once
#include <atomic>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/EngineSound.h"
#include "platform/WaveFile.h"
#include "platform/WaveOut.h"

namespace korvane {

// One output buffer: 256 samples, 32 ms. With two of them a sound started at any moment is heard within
// 64 ms, and sounds asked for in different 64 ms frames start on different samples.
constexpr int32_t kMixBufferBytes = 512;
constexpr int32_t kMixBufferSamples = kMixBufferBytes / kBytesPerSample;
// A music that gives way to another fades out over 300 ms.
constexpr int32_t kMusicFadeSamples = kSampleRate * 300 / 1000;

enum class SoundKind { effect, music };

// The player's levels in percent (0 silent, 100 as made); the effects' level also sets the engines'.
struct SoundLevels {
    int32_t master = 100;
    int32_t effects = 100;
    int32_t music = 100;
};

struct SoundEntry {
    std::string path;
    std::vector<uint8_t> samples;
    int32_t length = 0;
    int32_t position = 0;
    bool playing = false;
    SoundKind kind = SoundKind::effect;
    // Samples left of a fade out (0: none); the sound stops when it reaches 0.
    int32_t fadeLeft = 0;
};

class SoundSystem {
public:
    // Reads a sound file's bytes (the WAV reader; tests give a slow one).
    using FileReader = std::function<std::vector<uint8_t>(const std::string&)>;

    explicit SoundSystem(WaveOut& device, FileReader readFile = loadWave)
        : m_device(device), m_readFile(std::move(readFile)) {}
    ~SoundSystem() { stopAllSounds(); }
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Starts the sound file at `path` from its beginning, loading it on first use (the file is read without
    // the mixer's lock, so the device's thread never waits on the disk). A music fades out the others.
    void playWave(const std::string& path, SoundKind kind = SoundKind::effect);
    // Every music playing fades out over 300 ms (a battle begins).
    void fadeOutMusic();
    // One engine's running sound for the next moments (see EngineSound); the loop files are read on first
    // use, without the lock. The device is kept fed while any engine runs.
    void runEngine(const EngineLoops& loops, const EngineState& state);
    // Fills the first free buffer with the playing sounds and hands it to the device.
    void mixNext();
    // Closes the device and forgets every sound.
    void stopAllSounds();

    void setLevels(const SoundLevels& levels);
    SoundLevels levels();

    // Sounds in memory.
    int32_t loadedCount();

private:
    // A device whose position has not moved across five requests has stalled.
    bool deviceStalled();
    bool openDevice();
    // Gives both buffers `bytes` zeroed bytes (none: freed) and marks them free.
    void prepareBuffers(int32_t bytes);
    SoundEntry* findSound(const std::string& path);
    // The entry for `path`, made from `samples` when there is none yet.
    SoundEntry& keepSound(const std::string& path, std::vector<uint8_t>&& samples);
    // The samples of `path` when they are not in memory yet, read without the lock.
    std::vector<uint8_t> loadIfNew(const std::string& path, bool& known);
    void fadeOthers(const SoundEntry* except);
    // Mixes the next part of every playing sound into the buffer; false when nothing was playing.
    bool mixInto(WaveBuffer& buffer);
    // The entry's next `count` samples at its level (and fade) into `out`.
    void takeSamples(SoundEntry& sound, int16_t* out, int32_t count);
    int32_t gainOf(SoundKind kind) const;
    void waitUntilDone(const WaveBuffer& buffer);

    WaveOut& m_device;
    // Game thread only (and the window thread once the game thread has ended).
    bool m_available = true;
    bool m_open = false;
    int64_t m_lastPosition = 0;
    int32_t m_stallCount = 0;
    // Keeps the mixer from running inside itself or beside the closing of the device.
    std::atomic<int32_t> m_guard{0};
    // Guards the sound list, the entries' positions, the engines, the levels and the buffers' bytes.
    FileReader m_readFile;
    std::mutex m_lock;
    WaveBuffer m_buffers[2];
    std::forward_list<SoundEntry> m_sounds;
    EngineSound m_engines;
    SoundLevels m_levels;
    // Samples mixed so far: the engines' clock.
    int64_t m_mixed = 0;
};

}  // namespace korvane
