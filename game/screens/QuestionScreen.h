// A question answered No or Yes over the screen below, which hears 1 for Yes and 0 for No: the question in
// a panel above a two-item menu that opens on No, so that a key pressed without reading never says Yes.
#pragma once
#include <cstdint>
#include <string>

#include "game/GameScreen.h"
#include "scene/Vsprite.h"
#include "ui/Vmenu.h"

namespace korvane {

class App;

class QuestionScreen : public GameScreen {
public:
    enum class Answer { waiting, no, yes };

    // `name` names the screen in the state log.
    QuestionScreen(App& app, std::string question, const char* name)
        : m_app(app), m_question(std::move(question)), m_name(name) {}

    // Puts the question and its menu on the application.
    void enter() override;
    // The tick's key (and tap): Yes only when Yes is taken; the back keys and '0' answer No.
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    void leave() override;
    void layout() override;

private:
    // Centres them on a screen of this size.
    void place(int32_t width, int32_t height);
    Answer answer(int32_t key, int32_t tapX, int32_t tapY);

    App& m_app;
    std::string m_question;
    const char* m_name;
    Ref<Vsprite> m_panel;
    Ref<Vmenu> m_menu;
};

// The question asked before a new game replaces a campaign in progress.
constexpr const char* kAbandonQuestion = "Abandon the current campaign?";

}  // namespace korvane
