// The desktop's Settings menu: Controls (rebinding by pressing the new key, mouse aim, reset), Video and
// Sound, one page at a time over the game menu. Every change is kept in the settings file at once; nothing
// else writes it.
#pragma once
#include <cstdint>
#include <vector>

#include "game/GameScreen.h"
#include "ui/Vmenu.h"

namespace korvane {

class App;

class SettingsScreen : public GameScreen {
public:
    explicit SettingsScreen(App& app) : m_app(app) {}

    void enter() override;
    // Choosing a submenu opens its page; Back or Escape returns to the page before, and from the first
    // page to the game menu.
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    void leave() override;
    void layout() override;

private:
    // A binding being given: the input heard (or five quiet seconds) ends it.
    void listen(Command& command);
    // What the menu's answer does; the page to show next (-1: the page stays as it is).
    int32_t choose(int32_t key, int32_t code);

    App& m_app;
    Ref<Vmenu> m_menu;
    // The pages opened, the one shown last.
    std::vector<int32_t> m_pages;
    // The item whose binding is being given (-1: none), and how long it has waited.
    int32_t m_rebinding = -1;
    int32_t m_waited = 0;
};

}  // namespace korvane
