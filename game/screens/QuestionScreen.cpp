// The question screen.
#include "game/screens/QuestionScreen.h"

#include <algorithm>

#include "game/App.h"
#include "game/FrameLoop.h"
#include "game/TextPanel.h"
#include "game/UiScale.h"
#include "scene/GameKeys.h"
#include "text/Vtext.h"

namespace korvane {

namespace {

// The menu's items answer with these letter codes, and answer compares what handleKey returns
// against them.
constexpr int32_t kNo = 'N';
constexpr int32_t kYes = 'Y';
constexpr int32_t kGap = 4;

}  // namespace

void QuestionScreen::enter() {
    App& app = m_app;
    m_panel = makeTextPanel({m_question});
    m_menu = make<Vmenu>();
    m_menu->addItem(literal("No"), kNo);
    m_menu->addItem(literal("Yes"), kYes);
    // The selection is made before skinMenu, which rebuilds each item inside a wrapper and moves
    // the selection to the wrapper of the item that was selected.
    m_menu->selectByCode(kNo);
    if (app.m_smallFont.get() != Vtext::defaultFont()) app.skinMenu(m_menu);
    app.add(m_panel);
    app.add(m_menu);
    place(app.m_width, app.m_height);
}

// At the interface's scale: sizes are measured in its pixels, the places in the screen's.
void QuestionScreen::place(int32_t width, int32_t height) {
    const int32_t factor = uiScale(height);
    m_panel->setScale(factor << kFixedShift);
    m_menu->setScale(factor << kFixedShift);
    // For example, a panel 40 tall and a menu 30 tall at factor 2 stack to (40 + 4 + 30) * 2 = 148
    // screen pixels; on a 240-tall screen the top is 46 and the menu starts at 46 + 88 = 134.
    const int32_t total = (m_panel->m_height + kGap + m_menu->m_height) * factor;
    // A stack taller than the screen starts at its top rather than above it.
    const int32_t top = std::max((height - total) / 2, 0);
    m_panel->setPosition((width - m_panel->m_width * factor) / 2, top);
    m_menu->setPosition((width - m_menu->m_width * factor) / 2, top + (m_panel->m_height + kGap) * factor);
}

void QuestionScreen::tick(Command& command) {
    m_app.logScreen(m_name);
    const Answer given = answer(command.takeKey(), command.tapX, command.tapY);
    // The app's stored tap is used up once this tick has read it.
    m_app.m_tapX.store(0, std::memory_order_relaxed);
    m_app.m_tapY.store(0, std::memory_order_relaxed);
    // A stopping game closes the question too; unless Yes was taken this tick, the screen below
    // hears 0.
    if (given != Answer::waiting || !m_app.isRunning()) m_loop->pop(given == Answer::yes ? 1 : 0);
}

void QuestionScreen::draw(int32_t) { m_app.redraw(0, 0); }

void QuestionScreen::layout() { place(m_app.m_width, m_app.m_height); }

QuestionScreen::Answer QuestionScreen::answer(int32_t key, int32_t tapX, int32_t tapY) {
    const int32_t code = m_menu->handleKey(key, tapX, tapY);
    if (code == kYes) return Answer::yes;
    if (code == kNo || code == kKeyDigit0 || code == kKeySoftRight || code == kKeyBack) return Answer::no;
    // Any other code, or none, keeps the question open for the next tick.
    return Answer::waiting;
}

void QuestionScreen::leave() {
    discardTree(m_panel);
    discardTree(m_menu);
    // With the references dropped, the screen holds no nodes after it leaves.
    m_panel = nullptr;
    m_menu = nullptr;
}

}  // namespace korvane
