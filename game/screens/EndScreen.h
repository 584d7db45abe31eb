// The end of a campaign: picture 43 over the screen, with the victory overlay when it was won, until a key
// is pressed; then no campaign is on and the campaign screen opens with its menu.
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
};

}  // namespace korvane
