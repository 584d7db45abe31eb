// Loading, starting and mixing sounds, and closing the device; the one lock and the mixer guard keep the
// game thread and the device's thread apart, and no file is read while the lock is held.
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
constexpr int32_t kFullGain = 256;

int32_t sampleAt(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | bytes[1] << 8); }

void putSample(uint8_t* bytes, int32_t sample) {
    bytes[0] = static_cast<uint8_t>(sample);
    bytes[1] = static_cast<uint8_t>(sample >> 8);
}

// A later sound is added; where the sum would overflow half of it is added, and where that would too the
// buffer keeps what it had.
void addSound(uint8_t* buffer, const int16_t* sound, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t b = sampleAt(buffer + 2 * i);
        const int32_t s = sound[i];
        if (b + s >= -32768 && b + s <= 32767) {
            putSample(buffer + 2 * i, b + s);
        } else if (b + (s >> 1) >= -32768 && b + (s >> 1) <= 32766) {
            putSample(buffer + 2 * i, b + (s >> 1));
        }
    }
}

std::vector<int16_t> samplesOf(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(sampleAt(bytes.data() + 2 * i));
    return out;
}

int32_t percent(int32_t value) { return std::clamp(value, 0, 100); }

}  // namespace

void SoundSystem::playWave(const std::string& path, SoundKind kind) {
    if (deviceStalled()) stopAllSounds();
    if (!m_open && !openDevice()) return;
    bool known = false;
    std::vector<uint8_t> loaded = loadIfNew(path, known);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        SoundEntry& entry = keepSound(path, std::move(loaded));
        entry.kind = kind;
        entry.playing = true;
        entry.position = 0;
        entry.fadeLeft = 0;
        if (kind == SoundKind::music) fadeOthers(&entry);
    }
    mixNext();
    mixNext();
}

void SoundSystem::fadeOutMusic() {
    std::lock_guard<std::mutex> lock(m_lock);
    fadeOthers(nullptr);
}

void SoundSystem::runEngine(const EngineLoops& loops, const EngineState& state) {
    if (!m_open && !openDevice()) return;
    bool haveLoops = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        haveLoops = m_engines.hasLoops();
    }
    if (!haveLoops) {
        // Read once, without the lock; a missing loop leaves the engines silent for the run.
        std::vector<int16_t> slow = samplesOf(m_readFile(loops.slow));
        std::vector<int16_t> fast = samplesOf(m_readFile(loops.fast));
        std::lock_guard<std::mutex> lock(m_lock);
        m_engines.setLoops(std::move(slow), std::move(fast));
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_engines.report(state, m_mixed);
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

SoundEntry* SoundSystem::findSound(const std::string& path) {
    auto entry = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const SoundEntry& e) { return e.path == path; });
    return entry == m_sounds.end() ? nullptr : &*entry;
}

// Only the game thread adds entries, so a sound not found before the read is still missing after it.
std::vector<uint8_t> SoundSystem::loadIfNew(const std::string& path, bool& known) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        known = findSound(path) != nullptr;
    }
    return known ? std::vector<uint8_t>{} : m_readFile(path);
}

SoundEntry& SoundSystem::keepSound(const std::string& path, std::vector<uint8_t>&& samples) {
    if (SoundEntry* entry = findSound(path)) return *entry;
    SoundEntry loaded;
    loaded.path = path;
    loaded.samples = std::move(samples);
    loaded.length = static_cast<int32_t>(loaded.samples.size());
    m_sounds.push_front(std::move(loaded));
    return m_sounds.front();
}

void SoundSystem::fadeOthers(const SoundEntry* except) {
    for (SoundEntry& sound : m_sounds) {
        if (&sound == except || !sound.playing || sound.kind != SoundKind::music || sound.fadeLeft > 0) continue;
        sound.fadeLeft = kMusicFadeSamples;
    }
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

int32_t SoundSystem::gainOf(SoundKind kind) const {
    const int32_t level = kind == SoundKind::music ? m_levels.music : m_levels.effects;
    return percent(m_levels.master) * percent(level) * kFullGain / 10000;
}

void SoundSystem::takeSamples(SoundEntry& sound, int16_t* out, int32_t count) {
    const uint8_t* from = sound.samples.data() + sound.position;
    const int32_t gain = gainOf(sound.kind);
    for (int32_t i = 0; i < count; ++i) {
        int32_t s = sampleAt(from + 2 * i);
        if (gain != kFullGain) s = (s * gain) >> 8;
        if (sound.fadeLeft > 0) {
            s = static_cast<int32_t>(static_cast<int64_t>(s) * sound.fadeLeft / kMusicFadeSamples);
            if (--sound.fadeLeft == 0) {
                // The fade has ended: the rest of the sound is silent and it stops after this buffer.
                std::fill(out + i + 1, out + count, 0);
                sound.playing = false;
                out[i] = static_cast<int16_t>(s);
                return;
            }
        }
        out[i] = static_cast<int16_t>(s);
    }
}

// The first playing sound (the newest) is copied, the others added to it, then the engines.
bool SoundSystem::mixInto(WaveBuffer& buffer) {
    int16_t part[kMixBufferSamples];
    bool first = true;
    for (SoundEntry& sound : m_sounds) {
        if (!sound.playing) continue;
        const int32_t left = sound.length - sound.position;
        const int32_t n = std::min(left, kMixBufferBytes) / kBytesPerSample;
        takeSamples(sound, part, n);
        if (left <= kMixBufferBytes) sound.playing = false;
        sound.position += std::min(left, kMixBufferBytes);
        if (first) {
            for (int32_t i = 0; i < n; ++i) putSample(buffer.bytes.data() + 2 * i, part[i]);
            std::memset(buffer.bytes.data() + 2 * n, 0, static_cast<size_t>(kMixBufferBytes - 2 * n));
            first = false;
        } else {
            addSound(buffer.bytes.data(), part, n);
        }
    }
    if (m_engines.running()) {
        if (first) std::memset(buffer.bytes.data(), 0, kMixBufferBytes);
        m_engines.render(part, kMixBufferSamples, gainOf(SoundKind::effect), m_mixed);
        addSound(buffer.bytes.data(), part, kMixBufferSamples);
        first = false;
    }
    if (!first) m_mixed += kMixBufferSamples;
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
    m_engines.silence();
    m_stallCount = 0;
}

void SoundSystem::waitUntilDone(const WaveBuffer& buffer) {
    for (int32_t i = 0; i < kDoneWaits && !buffer.done.load(std::memory_order_acquire); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SoundSystem::setLevels(const SoundLevels& levels) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_levels = {percent(levels.master), percent(levels.effects), percent(levels.music)};
}

SoundLevels SoundSystem::levels() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_levels;
}

int32_t SoundSystem::loadedCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int32_t>(std::distance(m_sounds.begin(), m_sounds.end()));
}

}  // namespace korvane
