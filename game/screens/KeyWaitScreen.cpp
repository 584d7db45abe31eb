// The wait for a deciding key.
#include "game/screens/KeyWaitScreen.h"

#include "game/App.h"
#include "game/FrameLoop.h"

namespace korvane {

// A tap made before the wait does not count as a key of it.
void KeyWaitScreen::enter() {
    m_app.m_tapX.store(0, std::memory_order_relaxed);
    m_app.m_tapY.store(0, std::memory_order_relaxed);
}

void KeyWaitScreen::tick(Command& command) {
    m_app.logScreen(m_name);
    const int32_t key = command.takeKey();
    if (decidesWait(key)) {
        m_loop->pop(key);
        return;
    }
    if (!m_app.isRunning()) {
        m_loop->pop(kWaitStopped);
        return;
    }
    m_left -= m_app.m_frameTime;
    if (m_left <= 0) m_loop->pop(kWaitOver);
}

// Only the first frame (and the first after a new size) is drawn: nothing changes while it waits.
void KeyWaitScreen::draw(int32_t) {
    if (m_drawn) return;
    m_app.redraw(0, 0);
    m_drawn = true;
}

}  // namespace korvane
