// A battle run by the frame loop's passes as the game runs it, a frame at a time, for tests and benchmarks.
#pragma once
#include <memory>

#include "game/FrameLoop.h"
#include "game/screens/BattleScreen.h"

namespace korvane::test {

class BattleRun {
public:
    // Opens the battle's screen on its view: the next mission is set up and revealed, and the keys pressed
    // meanwhile dropped; its first frame is the first `frame`.
    void open(Battle* battle) {
        m_loop = std::make_unique<FrameLoop>(battle->m_screen);
        m_screen = make<BattleScreen>(battle);
        m_loop->start(m_screen);
        m_loop->waitOut();
        while (battle->m_screen->wiping() && m_loop->pass()) m_loop->waitOut();
        m_screen->endOpening();
    }
    // Passes until the next frame of the battle was drawn (a wipe before it revealed in full), and its
    // wait; false once the battle is over (its end run through) or the game stopped. A frame's end (its
    // state line, the end of the battle) comes with the next frame's tick.
    bool frame() {
        if (!m_loop) return false;
        for (;;) {
            if (!m_loop->pass() || m_screen->over()) return false;
            m_loop->waitOut();
            if (m_screen->drewFrame()) return true;
        }
    }
    void close() {
        if (m_loop) m_loop->closeAll();
        m_loop.reset();
        m_screen = nullptr;
    }

private:
    std::unique_ptr<FrameLoop> m_loop;
    Ref<BattleScreen> m_screen;
};

}  // namespace korvane::test
