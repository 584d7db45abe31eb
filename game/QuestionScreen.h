// A question answered No or Yes: the question in a panel above a two-item menu that opens on No, so that
// a key pressed without reading never says Yes. Drawing (enter, place) is kept apart from the answer
// (tick), which takes the frame's key.
#pragma once
#include <cstdint>
#include <string>

#include "scene/Vsprite.h"
#include "ui/Vmenu.h"

namespace korvane {

class App;

class QuestionScreen {
public:
    enum class Answer { waiting, no, yes };

    explicit QuestionScreen(std::string question) : m_question(std::move(question)) {}

    // Puts the question and its menu on the application.
    void enter(App& app);
    // Centres them on a screen of this size.
    void place(int32_t width, int32_t height);
    // The frame's key (and tap): Yes only when Yes is taken; the back keys and '0' answer No.
    Answer tick(int32_t key, int32_t tapX, int32_t tapY);
    void leave();

private:
    std::string m_question;
    Ref<Vsprite> m_panel;
    Ref<Vmenu> m_menu;
};

// The question asked before a new game replaces a campaign in progress.
constexpr const char* kAbandonQuestion = "Abandon the current campaign?";

}  // namespace korvane
