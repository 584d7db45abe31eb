// The battle's screen: its phases and the wait each asks for.
#include "game/screens/BattleScreen.h"

namespace korvane {

namespace {

constexpr int32_t kRunOnMs = 2000;
constexpr int32_t kFadeMs = 2000;

}  // namespace

void BattleScreen::enter() {
    m_battle->nextMission();
    m_battle->setUp();
}

void BattleScreen::tick(Command& command) {
    Viewport& view = *m_battle->m_screen;
    const bool running = view.isRunning();
    switch (m_phase) {
        case Phase::playing:
            if (view.wiping() && running) return;
            endOpening();
            if (m_framed) {
                m_framed = false;
                m_battle->logState();
                if (m_battle->checkEnd()) {
                    startEnd();
                    return;
                }
            }
            if (running) take(m_battle->advance(command));
            return;
        case Phase::menu:
            return;
        case Phase::runOn:
            m_battle->logState();
            m_runOnMs += view.m_frameTime;
            runOn();
            return;
        case Phase::fading:
            view.fadeWaited();
            if (view.fading() && running) return;
            m_battle->finishEnd();
            leaveBattle();
            return;
    }
}

// Keys pressed while the battle was being revealed are not meant for it.
void BattleScreen::endOpening() {
    if (!m_opening) return;
    m_opening = false;
    m_battle->m_screen->dropKeys();
}

void BattleScreen::take(Battle::FrameStep step) {
    switch (step) {
        case Battle::FrameStep::draw:
            m_battle->placeCamera();
            m_framed = true;
            m_phase = Phase::playing;
            return;
        case Battle::FrameStep::menu:
            m_phase = Phase::menu;
            return;
        case Battle::FrameStep::left:
            leaveBattle();
            return;
        case Battle::FrameStep::stopped:
            return;
    }
}

void BattleScreen::resume(int32_t newGame) {
    m_battle->menuClosed(newGame != 0);
    take(m_battle->leaving() ? Battle::FrameStep::left : m_battle->continueFrame());
}

void BattleScreen::startEnd() {
    m_battle->beginEnd();
    m_runOnMs = 0;
    m_phase = Phase::runOn;
    runOn();
}

// The world runs on a frame at a time for two seconds; then the screen fades out, a step per frame.
void BattleScreen::runOn() {
    Viewport& view = *m_battle->m_screen;
    if (m_runOnMs < kRunOnMs && view.isRunning()) {
        m_battle->runOnStep();
        return;
    }
    view.fadeOut(kFadeMs);
    m_phase = Phase::fading;
    if (view.fading() && view.isRunning()) return;
    m_battle->finishEnd();
    leaveBattle();
}

// A game told to stop leaves the battle as it stands, to be resumed at the next start.
void BattleScreen::leaveBattle() {
    m_over = true;
    if (!m_battle->m_screen->isRunning()) return;
    m_battle->afterBattle();
}

void BattleScreen::draw(int32_t) {
    Viewport& view = *m_battle->m_screen;
    if (m_phase == Phase::fading) {
        view.fadeStep();
        m_period = view.fadePeriod();
    } else if (view.wiping()) {
        view.wipeStep();
        m_period = view.wipePeriod();
    } else {
        view.redraw(0, 0);
        m_period = kTickMs;
    }
}

}  // namespace korvane
