// The run's sound, kept in the order of its samples.
#include "platform/AudioTrack.h"

#include <algorithm>

namespace korvane {

namespace {

// A WAV counts its bytes in 32 bits: the track stops growing there (about 74 hours).
constexpr int64_t kMostSamples = 0x7FFFFFF0 / 2;

}  // namespace

void AudioTrack::put(int64_t at, const int16_t* samples, int32_t count) {
    if (at < 0 || count <= 0 || at + count > kMostSamples) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t end = static_cast<size_t>(at + count);
    if (m_samples.size() < end) m_samples.resize(end, 0);
    std::copy(samples, samples + count, m_samples.begin() + at);
}

std::vector<int16_t> AudioTrack::samples() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples;
}

}  // namespace korvane
