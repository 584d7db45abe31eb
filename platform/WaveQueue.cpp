// Buffers played in the order they were handed, as the device consumes samples.
#include "platform/WaveQueue.h"

#include <algorithm>

namespace korvane {

// Only a pointer is queued, so the buffer must stay alive until it is marked done; before start
// and after stop every buffer is refused.
bool WaveQueue::write(WaveBuffer& buffer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_accepting) return false;
    m_queue.push_back(&buffer);
    return true;
}

// Unlike stop, further writes are still accepted; the offset goes back to 0 so the next buffer
// handed plays from its first byte.
void WaveQueue::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (WaveBuffer* buffer : m_queue) buffer->done.store(true, std::memory_order_release);
    m_queue.clear();
    m_offset = 0;
}

// The position restarts at 0 here, and pull adds it to m_trackStart to place each block in the
// recorded track.
void WaveQueue::start(BufferDone onDone, int64_t startSample) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onDone = std::move(onDone);
    m_accepting = true;
    m_offset = 0;
    m_position.store(0, std::memory_order_release);
    m_trackStart = startSample;
}

void WaveQueue::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accepting = false;
    for (WaveBuffer* buffer : m_queue) buffer->done.store(true, std::memory_order_release);
    m_queue.clear();
    m_offset = 0;
}

// Called with the lock held and a non-empty queue. With length 10 and offset 4, left is 3 samples:
// a count of 2 copies 2, leaves offset 8 and returns false; the next call copies the last one and
// pops the buffer. An odd trailing byte is never played.
bool WaveQueue::copyFront(int16_t* out, int32_t count, int32_t& copied) {
    WaveBuffer& front = *m_queue.front();
    const uint8_t* bytes = front.bytes.data() + m_offset;
    const int32_t left = std::max((front.length - m_offset) / kBytesPerSample, 0);
    copied = std::min(left, count);
    for (int32_t i = 0; i < copied; ++i) {
        out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    m_offset += copied * kBytesPerSample;
    if (copied < left) return false;
    m_queue.pop_front();
    m_offset = 0;
    return true;
}

// The done report runs without the queue's lock, so the mixer it starts may hand the buffer back at once
// and still be played in this same pull.
void WaveQueue::pull(int16_t* out, int32_t count) {
    int32_t filled = 0;
    while (filled < count) {
        WaveBuffer* finished = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty()) break;
            WaveBuffer* front = m_queue.front();
            int32_t copied = 0;
            if (copyFront(out + filled, count - filled, copied)) finished = front;
            filled += copied;
        }
        if (finished != nullptr) {
            finished->done.store(true, std::memory_order_release);
            if (m_onDone) m_onDone();
        }
    }
    std::fill(out + filled, out + count, 0);
    // The position counts every sample pulled, silence included; fetch_add returns the earlier
    // count, which is where this block starts in the track.
    const int64_t played = m_position.fetch_add(count, std::memory_order_acq_rel);
    if (m_track != nullptr) m_track->put(m_trackStart + played, out, count);
}

}  // namespace korvane
