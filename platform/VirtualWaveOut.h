// The headless backend's audio device: it plays 8000 samples (16000 bytes) per second of the virtual
// clock, so a sound lands in the run's track at the virtual millisecond it was started.
#pragma once
#include "platform/WaveQueue.h"

namespace korvane {

class VirtualWaveOut : public WaveQueue {
public:
    bool open(BufferDone onDone) override;
    void close() override;

    // The virtual clock has reached `ms` since the start of the run: the device plays up to there.
    void advanceTo(int64_t ms);

private:
    bool m_open = false;
    int64_t m_played = 0;
};

}  // namespace korvane
