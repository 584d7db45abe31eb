// The start-up: the title picture is drawn at once, the game's files are loaded behind it, and it stays
// until three seconds have passed since it was first drawn; then the campaign screen opens with its menu.
#pragma once
#include "game/GameScreen.h"

namespace korvane {

class App;

class TitleScreen : public GameScreen {
public:
    explicit TitleScreen(App& app) : m_app(app) {}

    void enter() override;
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    int32_t period() override;

private:
    App& m_app;
    bool m_loaded = false;
    bool m_drawn = false;
};

}  // namespace korvane
