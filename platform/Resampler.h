// The mix's 8000 Hz samples at the output's own rate (48000 Hz on most machines and browsers), through
// libsamplerate's band-limited converter: one continuous stream, pulled as the output asks for it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct SRC_STATE_tag;

namespace korvane {

class Resampler {
public:
    // Gives the next `count` samples of the 8000 Hz mix.
    using Source = std::function<void(int16_t* samples, int32_t count)>;

    Resampler(int32_t outputRate, Source source);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // False when the converter could not be made (the output then plays silence).
    bool ready() const { return m_state != nullptr; }
    // The next `count` samples at the output's rate, in -1..1.
    void read(float* out, int32_t count);

private:
    static long supply(void* self, float** data);

    SRC_STATE_tag* m_state = nullptr;
    double m_ratio;
    Source m_source;
    std::vector<int16_t> m_mix;
    std::vector<float> m_input;
};

}  // namespace korvane
