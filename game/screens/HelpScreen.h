// The help text in a panel that scrolls a page at a time with keys or the page pictures, or with the
// stylus dragged over it; the close picture or any other key closes it.
#pragma once
#include <algorithm>
#include <cstdint>

#include "game/GameScreen.h"
#include "text/Vtext.h"

namespace korvane {

class App;

// The help text's layout on the screen: the panel, its pictures and how far it is scrolled.
struct HelpView {
    Ref<Vtext> panel;
    Ref<Vsprite> close;
    Ref<Vsprite> pageUp;
    Ref<Vsprite> pageDown;
    int32_t scrolled = 0;
    // The panel's right edge in screen pixels, and the interface's scale it is drawn at.
    int32_t edge = 0;
    int32_t factor = 1;

    int32_t lastScroll(int32_t screenHeight) const { return std::max(panel->m_height - screenHeight, 0); }
};

class HelpScreen : public GameScreen {
public:
    explicit HelpScreen(App& app) : m_app(app) {}

    void enter() override;
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    void leave() override;
    // The desktop's layer follows the interface's scale of the new height.
    void layout() override;

private:
    // The stylus's drag scrolls the text; then the panel and its pictures are placed.
    void place();
    // The node the page is laid out in: the desktop's scaled layer, or the screen itself.
    Vsprite* shownOn();

    App& m_app;
    HelpView m_view;
    Ref<Vsprite> m_layer;
};

}  // namespace korvane
