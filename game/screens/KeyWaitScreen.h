// A wait for a deciding key over the screen below (the about box, the end picture): the frame is drawn
// once, then each tick logs the screen and looks at the key; the screen below hears the key, kWaitOver
// when the time is up or kWaitStopped when the game stopped.
#pragma once
#include <cstdint>

#include "game/GameScreen.h"

namespace korvane {

class App;

// What the wait gives when the time is up (no deciding key has this code), and when the game is told to
// stop.
constexpr int32_t kWaitOver = 1;
constexpr int32_t kWaitStopped = 0;

class KeyWaitScreen : public GameScreen {
public:
    KeyWaitScreen(App& app, int32_t ms, const char* name) : m_app(app), m_left(ms), m_name(name) {}

    void enter() override;
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    void layout() override { m_drawn = false; }

private:
    App& m_app;
    int32_t m_left;
    const char* m_name;
    bool m_drawn = false;
};

}  // namespace korvane
