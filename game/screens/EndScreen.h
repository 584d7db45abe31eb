// The end of a campaign: picture 43 with the victory overlay and the winning side's insignia when it was
// won, the defeat picture when it was lost, until a key is pressed; then no campaign is on and the campaign
// screen opens with its menu.
#pragma once
#include "game/GameScreen.h"
#include "scene/Vsprite.h"

namespace korvane {

class App;

class EndScreen : public GameScreen {
public:
    explicit EndScreen(App& app) : m_app(app) {}

    void enter() override;
    void tick(Command&) override {}
    void draw(int32_t fraction) override;
    void resume(int32_t key) override;
    void layout() override;

private:
    App& m_app;
    Ref<Vsprite> m_picture;
    Ref<Vsprite> m_prompt;
    bool m_won = false;
};

}  // namespace korvane
