// --view-model: one model turned by the keys instead of the game, until the soft key; then the game goes
// on to its campaign screen.
#pragma once
#include "engine3d/V3dView.h"
#include "game/GameScreen.h"

namespace korvane {

class App;

class ModelViewerScreen : public GameScreen {
public:
    ModelViewerScreen(App& app, const char* name) : m_app(app), m_name(name) {}

    void enter() override;
    void tick(Command& command) override;
    void draw(int32_t fraction) override;

private:
    void done();

    App& m_app;
    const char* m_name;
    Ref<ModelViewer> m_viewer;
};

}  // namespace korvane
