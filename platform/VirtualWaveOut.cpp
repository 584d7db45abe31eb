// Playing on the virtual clock: on the calling thread, as the clock moves.
#include "platform/VirtualWaveOut.h"

#include <algorithm>

namespace korvane {

bool VirtualWaveOut::open(BufferDone onDone) {
    start(std::move(onDone), m_played);
    m_open = true;
    return true;
}

void VirtualWaveOut::close() {
    stop();
    m_open = false;
}

void VirtualWaveOut::advanceTo(int64_t ms) {
    const int64_t target = ms * kSampleRate / 1000;
    int16_t chunk[512];
    while (m_open && m_played < target) {
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(target - m_played, 512));
        pull(chunk, count);
        m_played += count;
    }
    m_played = std::max(m_played, target);
}

}  // namespace korvane
