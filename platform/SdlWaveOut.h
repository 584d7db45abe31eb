// The SDL audio device as the waveform output: 8000 Hz mono signed 16-bit, filled by SDL's callback on
// its audio thread (SDL converts for the real device).
#pragma once
#include <cstdint>
#include <functional>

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
};

}  // namespace korvane
