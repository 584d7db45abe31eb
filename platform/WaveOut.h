// The waveform output the sound system plays through: 8000 Hz mono signed 16-bit buffers handed to a
// device that reports each one done when it has been played. SDL, the headless clock and tests supply it.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvane {

constexpr int32_t kSampleRate = 8000;
constexpr int32_t kBytesPerSample = 2;

// One output buffer: its bytes (16-bit little-endian samples) and the done flag; a done buffer is free.
struct WaveBuffer {
    std::vector<uint8_t> bytes;
    int32_t length = 0;
    std::atomic<bool> done{true};
};

class WaveOut {
public:
    // Called on the device's thread each time a handed buffer has been played.
    using BufferDone = std::function<void()>;

    virtual ~WaveOut() = default;
    // Opens the device; false when there is none.
    virtual bool open(BufferDone onDone) = 0;
    // Queues the buffer behind the others; false when the device refuses it.
    virtual bool write(WaveBuffer& buffer) = 0;
    // Drops every queued buffer, marking it done.
    virtual void reset() = 0;
    // Samples the device has played since it was opened.
    virtual int64_t position() = 0;
    // Stops the device; no callback runs after this returns.
    virtual void close() = 0;
};

}  // namespace korvane
