// The SDL audio device as the waveform output: the 8000 Hz mix resampled to the device's own rate by
// libsamplerate in SDL's callback on its audio thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Resampler.h"
#include "platform/WaveQueue.h"

namespace korvane {

class SdlWaveOut : public WaveQueue {
public:
    // `elapsedMs` tells where in the run the device opens, for the recorded track.
    explicit SdlWaveOut(std::function<int64_t()> elapsedMs) : m_elapsedMs(std::move(elapsedMs)) {}
    ~SdlWaveOut() override;

    bool open(BufferDone onDone) override;
    void close() override;

private:
    static void fill(void* self, uint8_t* stream, int length);

    std::function<int64_t()> m_elapsedMs;
    uint32_t m_device = 0;
    std::unique_ptr<Resampler> m_resampler;
};

}  // namespace korvane
