// The sound system: sounds loaded once and kept by path, every playing one mixed into two alternating
// 3000-byte buffers of the waveform output. The game thread plays; the device's thread refills.
#pragma once
#include <atomic>
#include <cstdint>
#include <forward_list>
#include <mutex>
#include <string>
#include <vector>

#include "platform/WaveOut.h"

namespace korvane {

// One output buffer: 1500 samples, 187.5 ms.
constexpr int32_t kMixBufferBytes = 3000;

struct SoundEntry {
    std::string path;
    std::vector<uint8_t> samples;
    int32_t length = 0;
    int32_t position = 0;
    bool playing = false;
};

class SoundSystem {
public:
    explicit SoundSystem(WaveOut& device) : m_device(device) {}
    ~SoundSystem() { stopAllSounds(); }
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Starts the sound file at `path` from its beginning, loading it on first use.
    void playWave(const std::string& path);
    // Fills the first free buffer with the playing sounds and hands it to the device.
    void mixNext();
    // Closes the device and forgets every sound.
    void stopAllSounds();

    // Sounds in memory.
    int32_t loadedCount();

private:
    // A device whose position has not moved across five requests has stalled.
    bool deviceStalled();
    bool openDevice();
    // Gives both buffers `bytes` zeroed bytes (none: freed) and marks them free.
    void prepareBuffers(int32_t bytes);
    void startSound(const std::string& path);
    // Mixes the next part of every playing sound into the buffer; false when none was playing.
    bool mixInto(WaveBuffer& buffer);
    void waitUntilDone(const WaveBuffer& buffer);

    WaveOut& m_device;
    // Game thread only (and the window thread once the game thread has ended).
    bool m_available = true;
    bool m_open = false;
    int64_t m_lastPosition = 0;
    int32_t m_stallCount = 0;
    // Keeps the mixer from running inside itself or beside the closing of the device.
    std::atomic<int32_t> m_guard{0};
    // Guards the sound list, the entries' positions and the buffers' bytes.
    std::mutex m_lock;
    WaveBuffer m_buffers[2];
    std::forward_list<SoundEntry> m_sounds;
};

}  // namespace korvane
