// The browser's audio as the waveform output: the page pulls the 8000 Hz mono mix, resampled to its
// AudioContext's rate, a little ahead of its AudioWorklet's output (and, until the player's first gesture
// lets sound start, the plain mix at the same pace into nothing), so buffers are reported done as they are
// played, as on a device.
#pragma once
#include <functional>

#include "platform/WaveQueue.h"

namespace korvane {

class WebWaveOut : public WaveQueue {
public:
    // `elapsedMs` tells where in the run the device opens, for the recorded track.
    explicit WebWaveOut(std::function<int64_t()> elapsedMs) : m_elapsedMs(std::move(elapsedMs)) {}
    ~WebWaveOut() override;

    bool open(BufferDone onDone) override;
    void close() override;

    // The page's pull: the next `count` samples of the open device (silence when none is open).
    static const int16_t* pullOpen(int32_t count);
    // The same stream at the page's output rate, through the resampler.
    static const float* pullOpenAt(int32_t count, int32_t rate);
    void pullSamples(int16_t* samples, int32_t count) { pull(samples, count); }

private:
    std::function<int64_t()> m_elapsedMs;
};

}  // namespace korvane
