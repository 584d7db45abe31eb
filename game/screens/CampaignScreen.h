// The campaign map of Europe with its grid, the capitals' flags, the front and the mission markers
// cross-fading, and the briefing scrolling along the bottom into the mission. The game menu opens over it;
// after it comes the battle, or the end picture when the campaign is over.
#pragma once
#include <cstdint>

#include "game/GameScreen.h"
#include "text/Vtext.h"

namespace korvane {

class App;

class CampaignScreen : public GameScreen {
public:
    // `openMenu`: the game menu opens at once.
    CampaignScreen(App& app, bool openMenu) : m_app(app), m_openMenu(openMenu) {}

    void enter() override;
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    void leave() override;
    void resume(int32_t newGame) override;
    void layout() override;

private:
    enum class Exit { mission, newGame };
    void buildMap();
    void openMenu();
    void startFrame();
    void crossFade();
    void placeBriefing();
    void placeNews();
    void finish(Exit exit);

    App& m_app;
    bool m_openMenu;
    Ref<Vsprite> m_screen;
    // Null when the campaign is over: there is no mission to brief.
    Ref<Vtext> m_briefing;
    int32_t m_briefingX = 0;
    // How the last battle moved the front, and "Press Enter" when the campaign is over, over the top of the
    // map; null when there is no news.
    Ref<Vsprite> m_news;
    Ref<Vsprite> m_missionMarker;
    Ref<Vsprite> m_advanceMarker;
    bool m_over = false;
    // A key already waiting as the screen opened: keys are ignored for a second.
    bool m_guarded = false;
    int32_t m_shownMs = 0;
    int32_t m_musicMs = 0;
    int32_t m_phase = 0;
};

}  // namespace korvane
