// A battle as a screen of the frame loop: the set-up revealed in strips, then one frame per tick (the
// frame's end, then the next frame's work; a camera placed again is revealed in strips within the frame),
// the game menu over it, and after a won or lost battle the world running on for two seconds and the
// screen fading out; then the campaign screen.
#pragma once
#include <cstdint>

#include "game/Battle.h"
#include "game/GameScreen.h"

namespace korvane {

class BattleScreen : public GameScreen {
public:
    explicit BattleScreen(Battle* battle) : m_battle(battle) {}

    // The next mission's battle is set up.
    void enter() override;
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    // The game menu closed; the frame it interrupted goes on, unless a new game leaves the battle.
    void resume(int32_t newGame) override;
    int32_t period() override { return m_period; }

    // The reveal is over and waited out: the keys pressed until now are dropped (the first tick after the
    // reveal does this).
    void endOpening();
    // A frame of the battle (not a strip of a wipe, nor the end) was just drawn.
    bool drewFrame() const { return m_phase == Phase::playing && m_framed && !m_battle->m_screen->wiping(); }
    // The battle has been left (it ended, or a new game was started in its menu).
    bool over() const { return m_over; }

private:
    enum class Phase { playing, menu, runOn, fading };
    void take(Battle::FrameStep step);
    void startEnd();
    void runOn();
    void leaveBattle();

    Ref<Battle> m_battle;
    Phase m_phase = Phase::playing;
    // The set-up's reveal is on.
    bool m_opening = true;
    // A frame was drawn whose end (the state line, the end of the battle) is still to come.
    bool m_framed = false;
    bool m_over = false;
    int32_t m_runOnMs = 0;
    int32_t m_period = kTickMs;
};

}  // namespace korvane
