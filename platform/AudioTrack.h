// The sound a run played, sample by sample from its start, for --audio-out.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace korvane {

class AudioTrack {
public:
    // Stores samples played from sample `at` of the run on (the device's thread may call it).
    void put(int64_t at, const int16_t* samples, int32_t count);
    // The run's samples so far; silence where nothing was played.
    std::vector<int16_t> samples();

private:
    std::mutex m_mutex;
    std::vector<int16_t> m_samples;
};

}  // namespace korvane
