// The device side of the waveform output that every backend shares: the queue of handed buffers played
// in order, silence when it runs dry, the done reports and the position count.
#pragma once
#include <deque>
#include <mutex>

#include "platform/AudioTrack.h"
#include "platform/WaveOut.h"

namespace korvane {

class WaveQueue : public WaveOut {
public:
    bool write(WaveBuffer& buffer) override;
    void reset() override;
    int64_t position() override { return m_position.load(std::memory_order_acquire); }

    // What the device plays is also kept here, from `startSample` of the track on, until stop.
    void recordInto(AudioTrack* track) { m_track = track; }

protected:
    // Accepts buffers from now on; the position starts at 0 and the track at `startSample`.
    void start(BufferDone onDone, int64_t startSample);
    // Refuses further buffers and drops the queued ones.
    void stop();
    // Device thread: plays `count` samples into `out`, buffers in the order handed, silence when none is
    // queued; each buffer played to its end is marked done and reported.
    void pull(int16_t* out, int32_t count);

private:
    // Copies what is left of the front buffer (up to `count` samples); true when it is used up.
    bool copyFront(int16_t* out, int32_t count, int32_t& copied);

    std::mutex m_mutex;
    std::deque<WaveBuffer*> m_queue;
    int32_t m_offset = 0;
    bool m_accepting = false;
    BufferDone m_onDone;
    std::atomic<int64_t> m_position{0};
    AudioTrack* m_track = nullptr;
    int64_t m_trackStart = 0;
};

}  // namespace korvane
