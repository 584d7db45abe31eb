// Loading, starting and mixing sounds, and closing the device; the one lock and the mixer guard keep the
// game thread and the device's thread apart.
#include "platform/SoundSystem.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/WaveFile.h"

namespace korvane {

namespace {

constexpr int32_t kStallLimit = 4;
constexpr int32_t kDoneWaits = 10;

int32_t sampleAt(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | bytes[1] << 8); }

void putSample(uint8_t* bytes, int32_t sample) {
    bytes[0] = static_cast<uint8_t>(sample);
    bytes[1] = static_cast<uint8_t>(sample >> 8);
}

// A later sound is added; where the sum would overflow half of it is added, and where that would too the
// buffer keeps what it had.
void addSound(uint8_t* buffer, const uint8_t* sound, int32_t bytes) {
    for (int32_t i = 0; i + 1 < bytes; i += 2) {
        const int32_t b = sampleAt(buffer + i);
        const int32_t s = sampleAt(sound + i);
        if (b + s >= -32768 && b + s <= 32767) {
            putSample(buffer + i, b + s);
        } else if (b + (s >> 1) >= -32768 && b + (s >> 1) <= 32766) {
            putSample(buffer + i, b + (s >> 1));
        }
    }
}

}  // namespace

void SoundSystem::playWave(const std::string& path) {
    if (deviceStalled()) stopAllSounds();
    if (!m_open && !openDevice()) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        startSound(path);
    }
    mixNext();
    mixNext();
}

bool SoundSystem::deviceStalled() {
    if (!m_open) return false;
    const int64_t position = m_device.position();
    if (position != m_lastPosition) {
        m_lastPosition = position;
        m_stallCount = 0;
        return false;
    }
    return m_stallCount++ == kStallLimit;
}

// Once the device cannot be opened the game stays silent for the run, without a word. The device is
// opened without the lock held: its thread takes the device's own lock before the mixer's.
bool SoundSystem::openDevice() {
    if (!m_available) return false;
    prepareBuffers(kMixBufferBytes);
    m_open = m_device.open([this] { mixNext(); });
    if (!m_open) {
        m_available = false;
        prepareBuffers(0);
    }
    return m_open;
}

void SoundSystem::prepareBuffers(int32_t bytes) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (WaveBuffer& buffer : m_buffers) {
        buffer.bytes.assign(static_cast<size_t>(bytes), 0);
        buffer.bytes.shrink_to_fit();
        buffer.length = bytes;
        buffer.done.store(true, std::memory_order_release);
    }
}

void SoundSystem::startSound(const std::string& path) {
    auto entry = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const SoundEntry& e) { return e.path == path; });
    if (entry == m_sounds.end()) {
        SoundEntry loaded;
        loaded.path = path;
        loaded.samples = loadWave(path);
        loaded.length = static_cast<int32_t>(loaded.samples.size());
        m_sounds.push_front(std::move(loaded));
        entry = m_sounds.begin();
    }
    entry->playing = true;
    entry->position = 0;
}

void SoundSystem::mixNext() {
    if (m_guard.fetch_add(1, std::memory_order_acq_rel) != 0) {
        m_guard.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (WaveBuffer& buffer : m_buffers) {
            if (buffer.bytes.empty() || !buffer.done.load(std::memory_order_acquire)) continue;
            if (mixInto(buffer)) {
                buffer.done.store(false, std::memory_order_release);
                if (!m_device.write(buffer)) buffer.done.store(true, std::memory_order_release);
            }
            break;
        }
    }
    m_guard.fetch_sub(1, std::memory_order_acq_rel);
}

// The first playing sound (the newest) is copied, the others added to it.
bool SoundSystem::mixInto(WaveBuffer& buffer) {
    bool first = true;
    for (SoundEntry& sound : m_sounds) {
        if (!sound.playing) continue;
        const int32_t left = sound.length - sound.position;
        const int32_t n = std::min(left, kMixBufferBytes);
        if (left <= kMixBufferBytes) sound.playing = false;
        const uint8_t* from = sound.samples.data() + sound.position;
        sound.position += n;
        if (first) {
            if (n > 0) std::memcpy(buffer.bytes.data(), from, static_cast<size_t>(n));
            std::memset(buffer.bytes.data() + n, 0, static_cast<size_t>(kMixBufferBytes - n));
            first = false;
        } else {
            addSound(buffer.bytes.data(), from, n);
        }
    }
    return !first;
}

// The device is closed without the lock held: its thread may be waiting for the lock to finish a mix.
void SoundSystem::stopAllSounds() {
    if (m_open) {
        m_guard.fetch_add(1, std::memory_order_acq_rel);
        m_device.reset();
        for (const WaveBuffer& buffer : m_buffers) waitUntilDone(buffer);
        m_device.close();
        prepareBuffers(0);
        m_open = false;
        m_guard.fetch_sub(1, std::memory_order_acq_rel);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_sounds.clear();
    m_stallCount = 0;
}

void SoundSystem::waitUntilDone(const WaveBuffer& buffer) {
    for (int32_t i = 0; i < kDoneWaits && !buffer.done.load(std::memory_order_acquire); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int32_t SoundSystem::loadedCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int32_t>(std::distance(m_sounds.begin(), m_sounds.end()));
}

}  // namespace korvane
