// libsamplerate's callback interface: it asks for the mix in blocks of 8 ms as it needs them.
#include "platform/Resampler.h"

#include <samplerate.h>

#include <algorithm>

#include "platform/WaveOut.h"

namespace korvane {

namespace {

constexpr int32_t kBlock = 64;

}  // namespace

// The medium sinc converter keeps images of the band up to 3.5 kHz more than 60 dB down.
Resampler::Resampler(int32_t outputRate, Source source)
    : m_ratio(static_cast<double>(outputRate) / kSampleRate), m_source(std::move(source)), m_mix(kBlock), m_input(kBlock) {
    int error = 0;
    if (outputRate > 0) m_state = src_callback_new(&Resampler::supply, SRC_SINC_MEDIUM_QUALITY, 1, &error, this);
}

Resampler::~Resampler() {
    if (m_state != nullptr) src_delete(m_state);
}

long Resampler::supply(void* self, float** data) {
    auto* resampler = static_cast<Resampler*>(self);
    resampler->m_source(resampler->m_mix.data(), kBlock);
    std::transform(resampler->m_mix.begin(), resampler->m_mix.end(), resampler->m_input.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    *data = resampler->m_input.data();
    return kBlock;
}

void Resampler::read(float* out, int32_t count) {
    int32_t filled = 0;
    while (m_state != nullptr && filled < count) {
        const long got = src_callback_read(m_state, m_ratio, count - filled, out + filled);
        if (got <= 0) break;
        filled += static_cast<int32_t>(got);
    }
    std::fill(out + filled, out + count, 0.0f);
}

}  // namespace korvane
