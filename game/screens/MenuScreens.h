// The game menu (new game, resume, sound, help, about, exit), the new-game menu (side and level) and the
// about box. Each opens over the screen below and closes with its answer to it.
#pragma once
#include <cstdint>

#include "game/GameScreen.h"
#include "ui/Vmenu.h"

namespace korvane {

class App;

// The game menu: the screen below hears 1 when a new game was started, else 0.
class MainMenuScreen : public GameScreen {
public:
    explicit MainMenuScreen(App& app) : m_app(app) {}

    void enter() override;
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    void leave() override;
    void resume(int32_t result) override;
    void layout() override;

private:
    Ref<Vmenu> build();

    App& m_app;
    Ref<Vmenu> m_menu;
    // "Abandon the current campaign?" is open over the menu.
    bool m_asking = false;
};

// Side and level: the game menu hears 1 when a side was chosen (a new campaign begins), else 0.
class NewGameScreen : public GameScreen {
public:
    explicit NewGameScreen(App& app) : m_app(app) {}

    void enter() override;
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    void leave() override;
    void layout() override;

private:
    Ref<Vmenu> build();

    App& m_app;
    Ref<Vmenu> m_menu;
};

// The product line and the maker's notice in a box, until a deciding key or a minute has passed.
class AboutScreen : public GameScreen {
public:
    explicit AboutScreen(App& app) : m_app(app) {}

    void enter() override;
    void tick(Command&) override {}
    void draw(int32_t fraction) override;
    void leave() override;
    void resume(int32_t key) override;
    void layout() override;

private:
    App& m_app;
    Ref<Vsprite> m_box;
};

}  // namespace korvane
